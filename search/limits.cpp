// Clock and node limits, polled cheaply: the clock is read once every CLOCK_POLL_NODES.
#include "search/limits.h"

#include "platform/clock.h"
#include "search/search.h"

namespace search {

namespace {
SearchLimits limits;
ClockFunction clock_function = platform::tick_count;
uint32_t start_ticks = 0;
uint32_t iteration_start = 0;
uint64_t nodes_seen = 0;
bool armed = false;
bool interrupted = false;

uint32_t elapsed_ms() { return clock_now() - start_ticks; }
}  // namespace

namespace {
int cap = MAX_DEPTH_CAP;
}  // namespace

void set_depth_cap(int depth) { cap = depth; }
int depth_cap() { return cap; }

void set_clock(ClockFunction clock) { clock_function = clock != nullptr ? clock : platform::tick_count; }

uint32_t clock_now() { return clock_function(); }

void start_limits(const SearchLimits& new_limits) {
  limits = new_limits;
  nodes_seen = 0;
  start_ticks = clock_now();
  iteration_start = start_ticks;
  armed = false;
  interrupted = false;
}

void arm_limits() { armed = true; }

void poll_limits() {
  ++nodes_seen;
  if (limits.interrupt != nullptr && nodes_seen % CLOCK_POLL_NODES == 0 && !interrupted && limits.interrupt())
    interrupted = true;
  if (!armed) return;
  if (interrupted) abort_search = 1;
  if (limits.use_nodes && nodes_seen >= limits.nodes) abort_search = 1;
  if (limits.use_time && nodes_seen % CLOCK_POLL_NODES == 0 && elapsed_ms() >= limits.hard_ms)
    abort_search = 1;
}

bool iteration_should_stop() {
  uint32_t now = clock_now();
  uint32_t last = now - iteration_start;
  iteration_start = now;
  if (interrupted) return true;
  if (limits.use_nodes && nodes_seen >= limits.nodes) return true;
  if (!limits.use_time) return false;
  uint32_t elapsed = now - start_ticks;
  if (elapsed >= limits.soft_ms) return true;
  // Widened before multiplying: a long iteration must not wrap round to a short one.
  return limits.forecast && elapsed + static_cast<uint64_t>(last) * ITERATION_GROWTH > limits.hard_ms;
}

uint64_t nodes_polled() { return nodes_seen; }

}  // namespace search
