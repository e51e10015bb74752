// Limits on one search: a depth, and for callers that must answer in time, a clock,
// a node budget and a way to be interrupted. The clock can be replaced, so tests
// drive time by hand.
#pragma once

#include <cstdint>

namespace search {

// Asked every CLOCK_POLL_NODES nodes; true ends the search as a spent limit does.
// Front-ends look at their input here; the search knows nothing of it.
using InterruptFunction = bool (*)();

struct SearchLimits {
  int depth = 6;  // last iteration of iterative deepening
  bool use_time = false;
  uint32_t hard_ms = 0;  // abandon the running iteration once this much time is spent
  uint32_t soft_ms = 0;  // start no new iteration after this much time
  // Also start none that would likely end past hard_ms: the next iteration is
  // reckoned to take ITERATION_GROWTH times the last one.
  bool forecast = false;
  bool use_nodes = false;
  uint64_t nodes = 0;  // total of alpha-beta and quiescence nodes
  InterruptFunction interrupt = nullptr;
  bool use_book = true;
};

// How much longer one iteration takes than the one before, reckoned cautiously.
constexpr uint32_t ITERATION_GROWTH = 5;

// Milliseconds, wrapping at 2^32; differences are taken in 32-bit arithmetic.
using ClockFunction = uint32_t (*)();
// nullptr restores the monotonic clock.
void set_clock(ClockFunction clock);
uint32_t clock_now();

// An upper bound on every search's depth, whatever its limits ask (a fuzzer keeps
// each input quick with it); MAX_DEPTH_CAP means none.
constexpr int MAX_DEPTH_CAP = 1 << 30;
void set_depth_cap(int depth);
int depth_cap();

// How often, in nodes, the clock is read: reading it costs more than a node.
constexpr uint64_t CLOCK_POLL_NODES = 1024;

// Starts the clock and the node count for a search that begins now.
void start_limits(const SearchLimits& limits);
// Called after the first completed iteration: from then on a spent limit
// abandons the search, so there is always a move to play.
void arm_limits();
// Polled at every node; sets abort_search once an armed limit is spent or the
// caller's interrupt asked to stop (one that comes during the first iteration
// ends the search when that iteration is complete). Most nodes have nothing to
// look at: they only count, up to the next node that has.
// A countdown to the next such node: one decrement and test per node.
extern uint64_t polls_to_due;
void poll_limits_due();
inline void poll_limits() {
  if (--polls_to_due == 0) poll_limits_due();
}
// After a completed iteration: whether starting another would overrun.
bool iteration_should_stop();
// Nodes polled since start_limits.
uint64_t nodes_polled();

}  // namespace search
