// Material, piece-square tables, pawn structure and, in the endgame, king safety.
#include "eval/evaluate.h"

#include "board/position.h"
#include "eval/pawns.h"

namespace eval {

using namespace board;

const int PieceValue[7] = {0, 100, 300, 300, 500, 900, 0};

namespace {

// Tables read as White sees the diagram: index 0 is a8, 63 is h1. A white piece
// on s reads entry s ^ 56, a black piece entry s.
// clang-format off
constexpr int PawnTable[64] = {
   0,  0,  0,  0,  0,  0,  0,  0,
  50, 50, 50, 50, 50, 50, 50, 50,
  10, 10, 13, 15, 15, 13, 10, 10,
   7,  7, 11, 10, 10, 11,  7,  7,
   5,  3, 12, 15, 15, 12,  3,  5,
   8,  2,  8, -5, -5,  8,  2,  8,
   0,  0,  0, -5, -5,  0,  0,  0,
   0,  0,  0,  0,  0,  0,  0,  0,
};
constexpr int KnightTable[64] = {
  -10, -10, -10, -10, -10, -10, -10, -10,
  -10,   0,   0,   0,   0,   0,   0, -10,
  -10,   5,  10,  12,  12,  10,   5, -10,
  -10,   5,  12,  15,  15,  12,   5, -10,
  -10,   5,  12,  15,  15,  12,   5, -10,
  -10,   5,  10,  12,  12,  10,   5, -10,
  -10,   0,   0,   0,   0,   0,   0, -10,
  -10, -10, -10, -10, -10, -10, -10, -10,
};
constexpr int BishopTable[64] = {
  -10, -5,  -5, -5, -5,  -5, -5, -10,
   -5,  0,   0,  0,  0,   0,  0,  -5,
   -5,  4,   4,  5,  5,   4,  4,  -5,
   -5,  8,   7, 10, 10,   7,  8,  -5,
   -5,  5,   7, 10, 10,   7,  5,  -5,
   -5, 10,   4,  5,  5,   4, 10,  -5,
   -5, 20,   0,  0,  0,   0, 20,  -5,
  -10, -5, -10, -5, -5, -10, -5, -10,
};
constexpr int KingMiddleTable[64] = {
  -50, -50, -50, -50, -50, -50, -50, -50,
  -50, -50, -50, -50, -50, -50, -50, -50,
  -50, -50, -50, -50, -50, -50, -50, -50,
  -50, -50, -50, -50, -50, -50, -50, -50,
  -30, -30, -30, -30, -30, -30, -30, -30,
  -25, -25, -25, -25, -25, -25, -25, -25,
  -15, -15, -15, -15, -15, -15, -15, -15,
    0,   0,  10, -15, -15,   0,  20,   0,
};
constexpr int KingEndTable[64] = {
  -10,  0,  0,  0,  0,  0,  0, -10,
    0,  5,  7, 10, 10,  7,  5,   0,
    0,  7, 15, 17, 17, 15,  7,   0,
    0, 10, 17, 20, 20, 17, 10,   0,
    0, 10, 17, 20, 20, 17, 10,   0,
    0,  7, 15, 17, 17, 15,  7,   0,
    0,  5,  7, 10, 10,  7,  5,   0,
  -10,  0,  0,  0,  0,  0,  0, -10,
};
// clang-format on

// Pawn, knight and bishop entries; kings are added once the game stage is known.
int placement(int piece, int i) {
  switch (piece) {
    case PAWN: return PawnTable[i];
    case KNIGHT: return KnightTable[i];
    case BISHOP: return BishopTable[i];
    default: return 0;
  }
}

bool is_colour(int c) { return c == WHITE || c == BLACK; }

}  // namespace

// One pass over the board gathers material, placement, both king tables and the
// pawn files; the sums are those of separate passes in square order.
int evaluate() {
  int material[2] = {0, 0}, positional[2] = {0, 0};
  int king_middle[2] = {0, 0}, king_end[2] = {0, 0};
  reset_pawn_info();
  for (Square s = 0; s < 64; ++s) {
    const BoardSquare& sq = position.board[s];
    if (!is_colour(sq.colour)) continue;
    int c = sq.colour, i = c == WHITE ? (s ^ 56) : s;
    material[c] += PieceValue[sq.piece];
    if (sq.piece == KING) {
      king_middle[c] += KingMiddleTable[i];
      king_end[c] += KingEndTable[i];
    } else {
      positional[c] += placement(sq.piece, i);
      if (sq.piece == PAWN) note_pawn(c, s);
    }
  }
  bool endgame = material[WHITE] < ENDGAME_MATERIAL || material[BLACK] < ENDGAME_MATERIAL;
  int total[2];
  for (int c = WHITE; c <= BLACK; ++c) {
    positional[c] += endgame ? king_end[c] : king_middle[c];
    positional[c] += evaluate_pawns(c);
    total[c] = material[c] + positional[c];
    if (endgame) total[c] += king_safety(c);
  }
  int diff = total[WHITE] - total[BLACK];
  return position.side_to_move == WHITE ? diff : -diff;
}

}  // namespace eval
