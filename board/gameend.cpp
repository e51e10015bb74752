// Mate, stalemate, repetition and the fifty-move rule, tested in that order.
#include "board/gameend.h"

#include "board/attack.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"

namespace board {

namespace {

bool side_has_legal_move() {
  generate_moves(0);
  for (int i = ply_begin[0]; i < ply_end[0]; ++i) {
    if (make_move(move_stack[i].move) == 1) {
      unmake_move();
      return true;
    }
  }
  return false;
}

}  // namespace

GameResult game_result() {
  if (!side_has_legal_move()) {
    if (!king_in_check(position.side_to_move)) return GameResult::Stalemate;
    return position.side_to_move == WHITE ? GameResult::BlackMates : GameResult::WhiteMates;
  }
  if (repetition_count() == 3) return GameResult::Repetition;
  if (position.halfmove_clock >= 100) return GameResult::FiftyMoves;
  return GameResult::None;
}

const char* result_text(GameResult result) {
  switch (result) {
    case GameResult::WhiteMates: return "1-0 {-White mates-}";
    case GameResult::BlackMates: return "0-1 {-Black mates-}";
    case GameResult::Stalemate: return "1/2-1/2 {-Stalemate-}";
    case GameResult::Repetition: return "1/2-1/2 {Draw by repetition}";
    case GameResult::FiftyMoves: return "1/2-1/2 {Draw by fifty move rule}";
    case GameResult::None: break;
  }
  return "";
}

}  // namespace board
