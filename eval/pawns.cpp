// Pawn-structure term and king-neighbourhood term.
#include "eval/pawns.h"

#include <cstdint>

#include "board/attack.h"
#include "board/bitboard.h"
#include "board/position.h"
#include "board/tables.h"

namespace eval {

using namespace board;

// Two routes lead to the same pawn terms. The tables here are filled by prepare_pawn_info, or by
// reset_pawn_info and then note_pawn for each pawn, and must be current before evaluate_pawns
// reads them; pawn_structure works from the pawn sets and leaves them alone. king_safety reads the
// board directly.
int PawnFileCount[2][10];
int PawnFileRank[2][10];
int PawnTotal[2];

void reset_pawn_info() {
  for (int c = 0; c < 2; ++c) {
    PawnTotal[c] = 0;
    for (int i = 0; i < 10; ++i) {
      PawnFileCount[c][i] = 0;
      PawnFileRank[c][i] = NO_PAWN_RANK;
    }
  }
}

// Squares must come in ascending order: a later pawn overwrites the file's rank,
// so White keeps its most advanced pawn and Black its rearmost.
void note_pawn(int c, Square s) {
  int i = file_of(s) + 1;
  ++PawnFileCount[c][i];
  ++PawnTotal[c];
  // Counted from the pawn's own side, so an unmoved pawn has 1 for either colour.
  PawnFileRank[c][i] = c == WHITE ? rank_of(s) : 7 - rank_of(s);
}

void prepare_pawn_info() {
  reset_pawn_info();
  for (Square s = 0; s < 64; ++s) {
    const BoardSquare& sq = position.board[s];
    if (sq.piece == PAWN && (sq.colour == WHITE || sq.colour == BLACK)) note_pawn(sq.colour, s);
  }
}

int evaluate_pawns(int c) {
  int o = c ^ 1;
  // Without this, eight empty files would match each other below and earn a pawnless side 80.
  if (PawnTotal[c] <= 0) return 0;
  int s = 0;
  for (int i = 1; i <= 8; ++i) {
    int n = PawnFileCount[c][i];
    if (n > 0) {
      // One pawn on a file costs nothing, three cost 100.
      s += 50 - 50 * n;
      if (PawnFileCount[c][i - 1] <= 0 && PawnFileCount[c][i + 1] <= 0) s -= 30;
    }
    if (PawnTotal[o] <= 0) s += 50;
    int r = PawnFileRank[c][i];
    int left = PawnFileRank[c][i - 1];
    // Two empty files both hold NO_PAWN_RANK and so match too: a lone a-pawn against pawns gets
    // -30 and six such pairs, 30 in all.
    if (left >= r - 1 && left <= r + 1) s += 10;
  }
  return s;
}

void pawn_structure(int terms[2]) {
  pawn_structure_of(pieces_of(PAWN, WHITE), pieces_of(PAWN, BLACK), terms);
}

void pawn_structure_of(Bitboard white, Bitboard black, int terms[2]) {
  pawn_terms(white, black, terms[WHITE], terms[BLACK]);
}

int king_safety(int c) {
  Square k = find_king(c);
  if (k == NO_SQUARE) return 0;
  int s = 0;
  for (int d = 0; d < 8; ++d) {
    int t = ray(KING, k, d, 0);
    if (t == RAY_END) {
      s -= 5;
      continue;
    }
    // Both tests can apply: an attacked square holding a piece of c nets -5.
    if (square_attacked(t, c ^ 1)) s -= 15;
    if (position.board[t].colour == c) s += 10;
  }
  return s;
}

}  // namespace eval
