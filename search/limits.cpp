// Clock and node limits, polled cheaply: the clock is read once every CLOCK_POLL_NODES.
#include "search/limits.h"

#include <algorithm>

#include "platform/clock.h"
#include "search/search.h"

namespace search {

namespace {
SearchLimits limits;
ClockFunction clock_function = platform::tick_count;
uint32_t start_ticks = 0;
uint32_t iteration_start = 0;
bool armed = false;
bool interrupted = false;

uint32_t elapsed_ms() { return clock_now() - start_ticks; }

// The first node after `now` that has something to look at: a clock or interrupt
// reading, the node budget once armed, or every node once an armed search is
// interrupted.
uint64_t next_due(uint64_t now) {
  uint64_t next = (now / CLOCK_POLL_NODES + 1) * CLOCK_POLL_NODES;
  if (armed && interrupted) return now + 1;
  if (armed && limits.use_nodes) next = limits.nodes > now ? std::min(next, limits.nodes) : now + 1;
  return next;
}
}  // namespace

uint64_t polls_to_due = 1;

namespace {
// The node, counted from start_limits, at which the countdown runs out.
uint64_t due_node = 1;

// From the node seen now, the countdown to the next due one.
void count_down_from(uint64_t now) {
  due_node = next_due(now);
  polls_to_due = due_node - now;
}

int cap = MAX_DEPTH_CAP;
}  // namespace

void set_depth_cap(int depth) { cap = depth; }
int depth_cap() { return cap; }

void set_clock(ClockFunction clock) { clock_function = clock != nullptr ? clock : platform::tick_count; }

uint32_t clock_now() { return clock_function(); }

void start_limits(const SearchLimits& new_limits) {
  limits = new_limits;
  due_node = 1;  // the first node looks at everything
  polls_to_due = 1;
  start_ticks = clock_now();
  iteration_start = start_ticks;
  armed = false;
  interrupted = false;
}

void arm_limits() {
  armed = true;
  due_node = nodes_polled() + 1;
  polls_to_due = 1;
}

void poll_limits_due() {
  uint64_t nodes_seen = due_node;
  if (limits.interrupt != nullptr && nodes_seen % CLOCK_POLL_NODES == 0 && !interrupted && limits.interrupt())
    interrupted = true;
  count_down_from(nodes_seen);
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
  if (limits.use_nodes && nodes_polled() >= limits.nodes) return true;
  if (!limits.use_time) return false;
  uint32_t elapsed = now - start_ticks;
  if (elapsed >= limits.soft_ms) return true;
  // Widened before multiplying: a long iteration must not wrap round to a short one.
  return limits.forecast && elapsed + static_cast<uint64_t>(last) * ITERATION_GROWTH > limits.hard_ms;
}

uint64_t nodes_polled() { return due_node - polls_to_due; }

}  // namespace search
