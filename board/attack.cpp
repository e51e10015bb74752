// Attack detection: the hottest test of the rules, run for every move made.
#include "board/attack.h"

#include "board/bitboard.h"
#include "board/position.h"
#include "board/tables.h"

namespace board {

namespace {

bool pawn_hits(Square from, int colour, int target) {
  int f = file_of(from);
  if (colour == WHITE) return (f != 0 && from + 7 == target) || (f != 7 && from + 9 == target);
  return (f != 0 && from - 9 == target) || (f != 7 && from - 7 == target);
}

}  // namespace

// A piece on i attacks t exactly when the same kind of piece on t would reach i,
// because every ray has its mirror (a pawn's mirror is a pawn of the other
// colour). So the question is asked from the target: one set lookup per kind of
// attacker, with the sliders' sets read through the current occupancy. Perft and
// the bench node counts are the proof that the answers are unchanged.
int square_attacked_by(Square target, int colour, Bitboard attackers, Bitboard occupancy) {
  const Bitboard* p = position.by_piece;
  if (AttackTables.pawn[colour ^ 1][target] & p[PAWN] & attackers) return 1;
  if (AttackTables.knight[target] & p[KNIGHT] & attackers) return 1;
  if (AttackTables.king[target] & p[KING] & attackers) return 1;
  if (rook_attacks(target, occupancy) & (p[ROOK] | p[QUEEN]) & attackers) return 1;
  if (bishop_attacks(target, occupancy) & (p[BISHOP] | p[QUEEN]) & attackers) return 1;
  return 0;
}

int square_attacked(Square target, int colour) {
  return square_attacked_by(target, colour, position.by_colour[colour], occupied());
}

// Every enemy slider on a free line to the king is tested: the squares strictly
// between them must hold exactly one piece, and that one must be the king's own;
// with none between, the slider gives check.
bool pinned_unless_in_check(Square k, int side, Bitboard& pinned) {
  const Bitboard* p = position.by_piece;
  Bitboard occ = occupied(), own = position.by_colour[side], them = position.by_colour[side ^ 1];
  Bitboard steppers = (AttackTables.pawn[side][k] & p[PAWN]) | (AttackTables.knight[k] & p[KNIGHT]) |
                      (AttackTables.king[k] & p[KING]);
  if (steppers & them) return false;
  Bitboard straight = (p[ROOK] | p[QUEEN]) & them;
  Bitboard diagonal = (p[BISHOP] | p[QUEEN]) & them;
  Bitboard snipers = (AttackTables.open_lines[0][k] & straight) | (AttackTables.open_lines[1][k] & diagonal);
  pinned = 0;
  while (snipers) {
    Square s = pop_lsb(snipers);
    int d = AttackTables.line_direction[k][s];
    Bitboard between = (AttackTables.ray[d][k] ^ AttackTables.ray[d][s]) & ~bit(s) & occ;
    if (between == 0) return false;
    if ((between & (between - 1)) == 0) pinned |= between & own;
  }
  return true;
}

Square find_king(int colour) {
  Bitboard kings = pieces_of(KING, colour);
  return kings != 0 ? lsb(kings) : NO_SQUARE;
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
  return has(piece_reach(sq.piece, from, occupied()), to) ? 1 : 0;
}

}  // namespace board
