// The time manager shared by the protocols: what an interface says about the
// clock becomes the limits of one search.
#pragma once

#include "search/limits.h"

namespace protocol {

// The engine's clock as the interface last reported it.
struct Clock {
  int remaining_ms = 0;
  int increment_ms = 0;
  int moves_to_go = 0;  // moves until the clock is refilled; 0 when the rest of the game must fit
};

// Depth of a search that only the clock or the interface ends.
constexpr int UNLIMITED_DEPTH = 10000;
// The depth a protocol searches to before it is told anything about time.
constexpr int DEFAULT_DEPTH = 6;
// Ceiling of a fixed-depth search: one that is never meant to be reached.
constexpr uint32_t DEPTH_CEILING_MS = 1000000;
// Kept back from a fixed move time for sending the move and for a busy machine
// (XBoard's st 1 flagged a move 1017 ms after sending it): a fixed part and a share.
constexpr int MOVE_TIME_MARGIN_MS = 60;
constexpr int MOVE_TIME_MARGIN_SHARE = 10;  // one tenth
// On a running clock one move takes at most 1/REMAINING_SHARE of what is left.
constexpr int REMAINING_SHARE = 10;
// Lost to the pipe and the interface on every move.
constexpr int MOVE_OVERHEAD_MS = 50;
// A sudden-death clock is spread over this many moves, so each move takes a
// share of what is left: early moves, with more on the clock, get more.
constexpr int SUDDEN_DEATH_MOVES = 30;
// Beyond this many moves to go the clock is planned as if this were the number.
constexpr int PLANNING_HORIZON = 40;
// The first moves of a game, which shape the rest, get up to half as much again.
constexpr int OPENING_MOVES = 20;

// A search to that depth, as the console's (depth below 1 is taken as 1).
search::SearchLimits depth_limits(int depth);
// A fixed time for the move, used nearly in full and never exceeded.
search::SearchLimits move_time_limits(int ms);
// Time for one move from a running clock; moves_played counts the engine's
// moves so far in the game. The search stops after the iteration that ends past
// the planned time, starts none it would likely not finish by the hard limit,
// and is abandoned at the hard limit, which is never more than a tenth of the
// clock. Whatever the clock, the first iteration completes.
search::SearchLimits clock_limits(const Clock& clock, int moves_played);
// A depth below 1 is taken as 1, and none beyond the search's reach is kept.
int sound_depth(int depth);

}  // namespace protocol
