// Clock and node limits, polled cheaply: the clock is read once every 1024 nodes.
#include "search/limits.h"

#include "platform/clock.h"
#include "search/search.h"

namespace search {

SearchLimits search_limits;

namespace {
uint32_t start_ticks = 0;
uint64_t nodes_seen = 0;
bool armed = false;

uint32_t elapsed_ms() { return platform::tick_count() - start_ticks; }
}  // namespace

void start_limits() {
  start_ticks = platform::tick_count();
  nodes_seen = 0;
  armed = false;
}

void arm_limits() { armed = true; }

void poll_limits() {
  ++nodes_seen;
  if (!armed) return;
  if (search_limits.use_nodes && nodes_seen >= search_limits.nodes) abort_search = 1;
  if (search_limits.use_time && (nodes_seen & 1023) == 0 && elapsed_ms() >= search_limits.hard_ms)
    abort_search = 1;
}

bool iteration_should_stop() {
  if (search_limits.use_nodes && nodes_seen >= search_limits.nodes) return true;
  return search_limits.use_time && elapsed_ms() >= search_limits.soft_ms;
}

}  // namespace search
