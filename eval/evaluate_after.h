// What evaluate() would give after a move, worked out without making it. Defined
// here to be inlined into the search's move loops, which ask it of nearly every
// reply: as a call it saved and restored its registers each time.
#pragma once

#include "board/position.h"
#include "eval/evaluate.h"
#include "eval/pawn_term.h"

namespace eval {

// The planes of the weights the position sums (board::SquareWeights): material,
// placement with the middle-game king table, and with the endgame king table.
constexpr int MATERIAL = 0, PLACEMENT_MIDDLE = 1, PLACEMENT_END = 2;

// Fills the board's weight tables the first time it is called. evaluate() calls it;
// a caller of the inline evaluate_after below calls it first, once: a call on every
// reply made the search's move loops save and restore registers around it.
void install_weights_once();

// How far one move can lower (the opponent's pawn term - the mover's) while both
// keep a pawn: a pawn moving up its file changes the front of one file, which
// two neighbour pairs compare (20); capturing, it may also leave a file and join
// the next (file terms 110, three pairs 30); promoting, the mover loses a pawn
// (50 for the pawn, file terms, two pairs: at most 70 up); a pawn taken costs its
// owner at most 80 (file terms and count -60, two pairs 20).
constexpr int PUSH_FLOOR = -20, PAWN_CAPTURE_FLOOR = -140, PROMOTION_FLOOR = -70, PAWN_TAKEN_FLOOR = -80;

constexpr int pawn_change_floor(int flags, bool pawn_moves, bool pawn_taken, bool captures) {
  using namespace board;
  int floor = pawn_taken ? PAWN_TAKEN_FLOOR : 0;
  if (pawn_moves)
    floor += (flags & MF_PROMOTE) ? PROMOTION_FLOOR : captures ? PAWN_CAPTURE_FLOOR : PUSH_FLOOR;
  return floor;
}

// What evaluate() would give after m (a legal move of the side to move, as
// generated) with the opponent to move; NOT_FORESEEN where that takes the board
// after the move: castling, en passant, or an endgame, whose king-safety term
// looks at the squares around the kings. `now` are the pawn terms of the board as
// it is (pawn_structure); the terms after m go to `after` with every value worked
// out. A caller that only asks whether the value reaches `enough` may get
// AT_LEAST_ENOUGH instead, without the value or the terms: the pawn terms are
// worked out only when the rest cannot decide it. The weights must be installed.
//
// The sums and pawn sets as make_move would leave them, then evaluate()'s
// arithmetic on them, told from the mover's side and the other's: arrays indexed
// by colour would live in memory.
[[gnu::always_inline]] inline int evaluate_after(board::Move m, const PawnTerms& now, int enough,
                                                 PawnTerms& after) {
  using namespace board;
  int flags = move_flags(m);
  if (flags & (MF_CASTLE | MF_EN_PASSANT)) return NOT_FORESEEN;
  int side = position.side_to_move, other = side ^ 1;
  int from = from_square(m), to = to_square(m);
  int piece = position.board[from].piece, captured = position.board[to].piece;
  int moved = (flags & MF_PROMOTE) ? promote_piece(m) : piece;
  const int32_t* lifted = SquareWeights[piece][side][from];
  const int32_t* landed = SquareWeights[moved][side][to];
  const int32_t* taken = SquareWeights[captured][other][to];
  const int32_t* mine = position.weight_sums[side];
  const int32_t* theirs = position.weight_sums[other];
  // Masks rather than branches: whether a pawn moves or a piece is taken is as
  // good as random here.
  const int32_t taken_mask = -static_cast<int32_t>(captured != EMPTY);
  int mover_material = mine[MATERIAL] - lifted[MATERIAL] + landed[MATERIAL];
  int other_material = theirs[MATERIAL] - (taken[MATERIAL] & taken_mask);
  if (mover_material < ENDGAME_MATERIAL || other_material < ENDGAME_MATERIAL) return NOT_FORESEEN;
  int mover_placement = mine[PLACEMENT_MIDDLE] - lifted[PLACEMENT_MIDDLE] + landed[PLACEMENT_MIDDLE];
  int other_placement = theirs[PLACEMENT_MIDDLE] - (taken[PLACEMENT_MIDDLE] & taken_mask);
  int rest = (other_material + other_placement) - (mover_material + mover_placement);
  int pawns_now = now.of[other] - now.of[side];
  bool pawn_moves = piece == PAWN, pawn_taken = captured == PAWN;
  if (!pawn_moves && !pawn_taken) {
    after = now;
    return rest + pawns_now;
  }
  Bitboard mover_pawns = pieces_of(PAWN, side);
  mover_pawns ^= bit(from) & -static_cast<Bitboard>(pawn_moves);
  mover_pawns |= bit(to) & -static_cast<Bitboard>(moved == PAWN);
  Bitboard other_pawns = pieces_of(PAWN, other) & ~(bit(to) & -static_cast<Bitboard>(pawn_taken));
  if (mover_pawns != 0 && other_pawns != 0) {
    int floor = pawn_change_floor(flags, pawn_moves, pawn_taken, captured != EMPTY);
    if (rest + pawns_now + floor >= enough) return AT_LEAST_ENOUGH;
  }
  pawn_terms(mover_pawns, other_pawns, after.of[side], after.of[other]);
  return rest + after.of[other] - after.of[side];
}

}  // namespace eval
