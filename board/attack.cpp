// Attack detection: the hottest test of the rules, run for every move made.
#include "board/attack.h"

#include "board/position.h"
#include "board/tables.h"

namespace board {

namespace {

bool pawn_hits(Square from, int colour, int target) {
  int f = file_of(from);
  if (colour == WHITE)
    return (f != 0 && from + 7 == target) || (f != 7 && from + 9 == target);
  return (f != 0 && from - 9 == target) || (f != 7 && from - 7 == target);
}

// Walk the rays of the piece on `from`; the target test comes before the blocker
// test, so an occupied target is reached and an empty one passed through.
bool ray_hits(int piece, Square from, int target) {
  for (int d = 0; d < DirectionCount[piece]; ++d) {
    for (int k = 0; k < 7; ++k) {
      int t = ray(piece, from, d, k);
      if (t == target) return true;
      if (t == RAY_END || !is_empty(t)) break;
    }
  }
  return false;
}

}  // namespace

int square_attacked(Square target, int colour) {
  for (Square i = 0; i < 64; ++i) {
    const BoardSquare& sq = position.board[i];
    if (sq.colour != colour) continue;
    if (sq.piece == PAWN) {
      if (pawn_hits(i, colour, target)) return 1;
    } else if (sq.piece > PAWN && sq.piece <= KING && ray_hits(sq.piece, i, target)) {
      return 1;
    }
  }
  return 0;
}

Square find_king(int colour) {
  for (Square i = 0; i < 64; ++i)
    if (position.board[i].piece == KING && position.board[i].colour == colour) return i;
  return NO_SQUARE;
}

int king_in_check(int colour) {
  Square k = find_king(colour);
  if (k == NO_SQUARE) return 0;
  return square_attacked(k, colour ^ 1);
}

int piece_attacks_square(int from, int to) {
  if (!on_board(to) || !on_board(from) || is_empty(from)) return 0;
  const BoardSquare& sq = position.board[from];
  if (sq.colour == position.board[to].colour) return 0;
  if (sq.piece == PAWN) return pawn_hits(from, sq.colour, to) ? 1 : 0;
  if (sq.piece < KNIGHT || sq.piece > KING) return 0;
  return ray_hits(sq.piece, from, to) ? 1 : 0;
}

}  // namespace board
