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

int placement(int piece, int colour, Square s, bool endgame) {
  int i = colour == WHITE ? (s ^ 56) : s;
  switch (piece) {
    case PAWN: return PawnTable[i];
    case KNIGHT: return KnightTable[i];
    case BISHOP: return BishopTable[i];
    case KING: return endgame ? KingEndTable[i] : KingMiddleTable[i];
    default: return 0;
  }
}

bool is_colour(int c) { return c == WHITE || c == BLACK; }

}  // namespace

int evaluate() {
  int material[2] = {0, 0};
  for (Square s = 0; s < 64; ++s) {
    const BoardSquare& sq = position.board[s];
    if (is_colour(sq.colour)) material[sq.colour] += PieceValue[sq.piece];
  }
  bool endgame = material[WHITE] < ENDGAME_MATERIAL || material[BLACK] < ENDGAME_MATERIAL;

  int positional[2] = {0, 0};
  for (Square s = 0; s < 64; ++s) {
    const BoardSquare& sq = position.board[s];
    if (is_colour(sq.colour)) positional[sq.colour] += placement(sq.piece, sq.colour, s, endgame);
  }
  prepare_pawn_info();
  positional[WHITE] += evaluate_pawns(WHITE);
  positional[BLACK] += evaluate_pawns(BLACK);

  int total[2] = {material[WHITE] + positional[WHITE], material[BLACK] + positional[BLACK]};
  if (endgame) {
    total[WHITE] += king_safety(WHITE);
    total[BLACK] += king_safety(BLACK);
  }
  int diff = total[WHITE] - total[BLACK];
  return position.side_to_move == WHITE ? diff : -diff;
}

}  // namespace eval
