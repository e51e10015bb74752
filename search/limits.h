// Limits on one search, for callers that must answer in time; the console sets none.
#pragma once

#include <cstdint>

namespace search {

struct SearchLimits {
  bool use_time = false;
  uint32_t hard_ms = 0;  // abandon the running iteration once this much time is spent
  uint32_t soft_ms = 0;  // start no new iteration after this much time
  bool use_nodes = false;
  uint64_t nodes = 0;    // total of alpha-beta and quiescence nodes
};

extern SearchLimits search_limits;

// Starts the clock and the node count for a search that begins now.
void start_limits();
// Called after the first completed iteration: from then on a spent limit
// abandons the search, so there is always a move to play.
void arm_limits();
// Polled at every node; sets abort_search once an armed limit is spent.
void poll_limits();
// After a completed iteration: whether starting another would overrun.
bool iteration_should_stop();

}  // namespace search
