// Mate, stalemate, repetition, the fifty-move rule and dead material, tested in that order.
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

// Neither side can ever mate: bare kings with at most one minor piece between them,
// or bishops only, all on squares of one colour.
bool insufficient_material() {
  int minors = 0, knights = 0, bishop_colours = 0;
  for (Square s = 0; s < 64; ++s) {
    switch (position.board[s].piece) {
      case PAWN:
      case ROOK:
      case QUEEN: return false;
      case KNIGHT: ++minors, ++knights; break;
      case BISHOP: ++minors, bishop_colours |= 1 << ((file_of(s) + rank_of(s)) & 1); break;
      default: break;
    }
  }
  return minors <= 1 || (knights == 0 && bishop_colours != 3);
}

}  // namespace

// The records walked are the moves since the last capture or pawn move and the
// one before them, as the search's own test walks them; each holds the key of
// the position it was played from.
int key_repetition_count() {
  if (position.halfmove_clock <= 3) return 0;
  int lowest = position.history_count - position.halfmove_clock - 1;
  if (lowest < position.history_floor) lowest = position.history_floor;
  if (lowest < 0) lowest = 0;
  int r = 0;
  for (int i = position.history_count - 1; i >= lowest; --i)
    if (position.history[i].position_key == position.position_key) ++r;
  return r;
}

GameResult game_result() {
  if (!side_has_legal_move()) {
    if (!king_in_check(position.side_to_move)) return GameResult::Stalemate;
    return position.side_to_move == WHITE ? GameResult::BlackMates : GameResult::WhiteMates;
  }
  // Three earlier occurrences, the fourth on the board, as the occupancy walk
  // declared it; more can only follow a move the test did not see.
  if (key_repetition_count() >= 3) return GameResult::Repetition;
  if (position.halfmove_clock >= 100) return GameResult::FiftyMoves;
  if (insufficient_material()) return GameResult::InsufficientMaterial;
  return GameResult::None;
}

const char* result_text(GameResult result) {
  switch (result) {
    case GameResult::WhiteMates: return "1-0 {-White mates-}";
    case GameResult::BlackMates: return "0-1 {-Black mates-}";
    case GameResult::Stalemate: return "1/2-1/2 {-Stalemate-}";
    case GameResult::Repetition: return "1/2-1/2 {Draw by repetition}";
    case GameResult::FiftyMoves: return "1/2-1/2 {Draw by fifty move rule}";
    case GameResult::InsufficientMaterial: return "1/2-1/2 {Insufficient material}";
    case GameResult::None: break;
  }
  return "";
}

}  // namespace board
