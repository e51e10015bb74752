// perft: the standard check that generation and make/unmake agree with published counts.
#include "board/perft.h"

#include "board/attack.h"
#include "board/bitboard.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"

namespace board {

namespace {

// Own pieces that stand alone between the king on k and an enemy slider that moves
// along that line.
Bitboard pinned_pieces(Square k, int side) {
  Bitboard occ = occupied(), own = position.by_colour[side], them = position.by_colour[side ^ 1];
  Bitboard straight = (position.by_piece[ROOK] | position.by_piece[QUEEN]) & them;
  Bitboard diagonal = (position.by_piece[BISHOP] | position.by_piece[QUEEN]) & them;
  Bitboard pinned = 0;
  for (int d = 0; d < LINE_DIRECTIONS; ++d) {
    Bitboard sliders = d < 4 ? straight : diagonal;
    if (!(AttackTables.ray[d][k] & sliders)) continue;
    Bitboard first = line_attacks(d, k, occ) & own;
    if (first && (line_attacks(d, lsb(first), occ) & sliders)) pinned |= first;
  }
  return pinned;
}

// Legal moves among the generated ones at `ply`, by move_is_legal's rules. With the
// king not in check, a move of another piece that is not pinned to it (and not en
// passant, which empties a second square) cannot leave the king attacked: the
// move opens no line to it and adds no attacker, so it is counted without the test.
uint64_t count_legal(int ply) {
  int side = position.side_to_move;
  Bitboard kings = pieces_of(KING, side);
  bool plain = kings != 0 && position.history_count >= 0 && position.history_count < HISTORY_SIZE;
  Bitboard pinned = 0;
  if (plain) {
    Square k = lsb(kings);
    plain = square_attacked(k, side ^ 1) == 0;
    pinned = pinned_pieces(k, side);
  }
  uint64_t nodes = 0;
  for (int i = ply_begin[ply]; i < ply_end[ply]; ++i) {
    Move m = move_stack[i].move;
    int from = from_square(m);
    if (plain && !(pinned & bit(from)) && !(move_flags(m) & (MF_EN_PASSANT | MF_CASTLE)) &&
        position.board[from].piece != KING)
      ++nodes;
    else nodes += move_is_legal(m);
  }
  return nodes;
}

uint64_t perft_at(int depth, int ply) {
  if (depth <= 0) return 1;
  if (ply >= MAX_PLY - 1) return 0;
  generate_moves(ply);
  uint64_t nodes = 0;
  // The last ply is counted, not played: move_is_legal answers as make_move would.
  if (depth == 1) return count_legal(ply);
  for (int i = ply_begin[ply]; i < ply_end[ply]; ++i) {
    if (make_move(move_stack[i].move) == 0) continue;
    nodes += perft_at(depth - 1, ply + 1);
    unmake_move();
  }
  return nodes;
}

}  // namespace

uint64_t perft(int depth) { return perft_at(depth, 0); }

}  // namespace board
