// How the protocol's st, sd and time commands bound the engine's thinking.
#pragma once

#include "search/limits.h"

namespace protocol {

// Which command last set the depth and the budget, and so what the budget means
// for the next move.
enum class ClockRule {
  Depth,      // sd, or nothing yet: the depth ends the search, the budget is only a ceiling
  MoveTime,   // st: the budget is the time for every move
  Remaining,  // time: the budget is what is left on the engine's clock
};

struct TimeControl {
  ClockRule rule = ClockRule::Depth;
  int depth = 6;             // the last iteration, unless the clock ends the search first
  int budget_ms = 10000000;  // see ClockRule
};

extern TimeControl time_control;

// Depth that st asks for: far beyond any search, so only the clock ends it.
constexpr int MOVE_TIME_DEPTH = 10000;
// Budget that sd sets: a ceiling a fixed-depth search is not meant to reach.
constexpr int DEPTH_RULE_BUDGET_MS = 1000000;
// Kept back from an st budget for sending the move: a fixed part and a share.
constexpr int MOVE_TIME_MARGIN_MS = 50;
constexpr int MOVE_TIME_MARGIN_SHARE = 20;  // one twentieth
// On a running clock one move takes at most 1/REMAINING_SHARE of what is left.
constexpr int REMAINING_SHARE = 10;

// st N (seconds), sd N (plies), time N (centiseconds): set the depth, the
// budget and the rule. Out-of-range numbers saturate.
void set_move_time(int seconds);
void set_search_depth(int depth);
void set_remaining_time(int centiseconds);

// The clock limits for one move under a rule and budget. Nothing is allowed to
// overrun the budget: st keeps a margin for sending the move, and on a running
// clock one move never takes more than a tenth of what is left. The driver
// always completes the first iteration, so even a spent budget yields a move.
search::SearchLimits limits_for(ClockRule rule, int budget_ms, int depth);
// The limits for the engine's next move under the current settings.
search::SearchLimits move_limits();

}  // namespace protocol
