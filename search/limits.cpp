// Clock and node limits, polled cheaply: the clock is read once every CLOCK_POLL_NODES.
#include "search/limits.h"

#include "platform/clock.h"
#include "search/search.h"

namespace search {

namespace {
SearchLimits limits;
ClockFunction clock_function = platform::tick_count;
uint32_t start_ticks = 0;
uint64_t nodes_seen = 0;
bool armed = false;

uint32_t elapsed_ms() { return clock_now() - start_ticks; }
}  // namespace

void set_clock(ClockFunction clock) { clock_function = clock != nullptr ? clock : platform::tick_count; }

uint32_t clock_now() { return clock_function(); }

void start_limits(const SearchLimits& new_limits) {
  limits = new_limits;
  nodes_seen = 0;
  start_ticks = clock_now();
  armed = false;
}

void arm_limits() { armed = true; }

void poll_limits() {
  ++nodes_seen;
  if (!armed) return;
  if (limits.use_nodes && nodes_seen >= limits.nodes) abort_search = 1;
  if (limits.use_time && nodes_seen % CLOCK_POLL_NODES == 0 && elapsed_ms() >= limits.hard_ms)
    abort_search = 1;
}

bool iteration_should_stop() {
  if (limits.use_nodes && nodes_seen >= limits.nodes) return true;
  return limits.use_time && elapsed_ms() >= limits.soft_ms;
}

uint64_t nodes_polled() { return nodes_seen; }

}  // namespace search
