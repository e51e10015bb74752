// The engine's turn on the position in play.
#include "search/turn.h"

#include "board/makemove.h"

namespace search {

using board::GameResult;

TurnOutcome play_turn(const SearchLimits& limits, SearchObserver& observer) {
  GameResult before = board::game_result();
  if (before != GameResult::None) return {before, 0, GameResult::None};
  board::Move m = choose_move(limits, observer).move;
  if (m == 0) return {GameResult::None, 0, GameResult::None};
  board::make_move(m);
  return {GameResult::None, m, board::game_result()};
}

}  // namespace search
