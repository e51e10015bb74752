// Limits on one search: a depth, and for callers that must answer in time, a clock
// and a node budget. The clock can be replaced, so tests drive time by hand.
#pragma once

#include <cstdint>

namespace search {

struct SearchLimits {
  int depth = 6;  // last iteration of iterative deepening
  bool use_time = false;
  uint32_t hard_ms = 0;  // abandon the running iteration once this much time is spent
  uint32_t soft_ms = 0;  // start no new iteration after this much time
  bool use_nodes = false;
  uint64_t nodes = 0;  // total of alpha-beta and quiescence nodes
};

// Milliseconds, wrapping at 2^32; differences are taken in 32-bit arithmetic.
using ClockFunction = uint32_t (*)();
// nullptr restores the monotonic clock.
void set_clock(ClockFunction clock);
uint32_t clock_now();

// How often, in nodes, the clock is read: reading it costs more than a node.
constexpr uint64_t CLOCK_POLL_NODES = 1024;

// Starts the clock and the node count for a search that begins now.
void start_limits(const SearchLimits& limits);
// Called after the first completed iteration: from then on a spent limit
// abandons the search, so there is always a move to play.
void arm_limits();
// Polled at every node; sets abort_search once an armed limit is spent.
void poll_limits();
// After a completed iteration: whether starting another would overrun.
bool iteration_should_stop();
// Nodes polled since start_limits.
uint64_t nodes_polled();

}  // namespace search
