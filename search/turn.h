// The engine's turn, the same for every front-end: end test, move choice, the move
// made, end test again. Front-ends print the outcome in their own words.
#pragma once

#include "board/gameend.h"
#include "board/types.h"
#include "search/driver.h"

namespace search {

struct TurnOutcome {
  board::GameResult before;  // the game was already over: nothing was searched
  board::Move move;          // made; 0 when none was found (and before is None)
  board::GameResult after;   // the game ended with the move
};

TurnOutcome play_turn(const SearchLimits& limits, SearchObserver& observer);

}  // namespace search
