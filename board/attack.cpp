// Attack detection: the hottest test of the rules, run for every move made.
#include "board/attack.h"

#include "board/position.h"
#include "board/tables.h"

namespace board {

namespace {

bool pawn_hits(Square from, int colour, int target) {
  int f = file_of(from);
  if (colour == WHITE) return (f != 0 && from + 7 == target) || (f != 7 && from + 9 == target);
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

// A piece on i attacks t exactly when the same kind of piece on t would reach i,
// because every ray has its mirror. So the walk starts at the target and looks
// for the first piece along each line: at most 8 + 8 + 8 lines instead of a ray
// walk for every piece on the board. Perft and the bench node counts are the
// proof that the answers are unchanged.
int square_attacked(Square target, int colour) {
  const int pawn_from[2] = {colour == WHITE ? target - 7 : target + 7,
                            colour == WHITE ? target - 9 : target + 9};
  for (int i : pawn_from) {
    if (on_board(i) && position.board[i].piece == PAWN && position.board[i].colour == colour &&
        pawn_hits(i, colour, target))
      return 1;
  }
  for (int d = 0; d < 8; ++d) {
    int n = ray(KNIGHT, target, d, 0);
    if (n != RAY_END && position.board[n].piece == KNIGHT && position.board[n].colour == colour) return 1;
    int k = ray(KING, target, d, 0);
    if (k != RAY_END && position.board[k].piece == KING && position.board[k].colour == colour) return 1;
  }
  // Queen directions 0..3 are the rook's, 4..7 the bishop's.
  for (int d = 0; d < 8; ++d) {
    int slider = d < 4 ? ROOK : BISHOP;
    for (int step = 0; step < 7; ++step) {
      int t = ray(QUEEN, target, d, step);
      if (t == RAY_END) break;
      if (is_empty(t)) continue;
      const BoardSquare& sq = position.board[t];
      if (sq.colour == colour && (sq.piece == slider || sq.piece == QUEEN)) return 1;
      break;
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
