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

// The tables above read for each colour by square of the board: a white piece on s
// takes entry s ^ 56, a black piece entry s.
struct PlacementTables {
  int pawn[2][64], knight[2][64], bishop[2][64], king_middle[2][64], king_end[2][64];
};

constexpr PlacementTables Placement = [] {
  PlacementTables t{};
  for (int s = 0; s < 64; ++s) {
    for (int c = WHITE; c <= BLACK; ++c) {
      int i = c == WHITE ? (s ^ 56) : s;
      t.pawn[c][s] = PawnTable[i];
      t.knight[c][s] = KnightTable[i];
      t.bishop[c][s] = BishopTable[i];
      t.king_middle[c][s] = KingMiddleTable[i];
      t.king_end[c][s] = KingEndTable[i];
    }
  }
  return t;
}();

// Sum of a table over a set of squares; `count` gets the size of the set.
inline int sum_over(const int* table, Bitboard squares, int& count) {
  int sum = 0;
  while (squares) {
    sum += table[pop_lsb(squares)];
    ++count;
  }
  return sum;
}

inline int count_of(Bitboard squares) {
  int n = 0;
  for (; squares; squares &= squares - 1) ++n;
  return n;
}

}  // namespace

// Material, placement and both king tables from the piece sets, pawn structure
// from its cache; the sums are those of a pass over the board in square order.
int evaluate() {
  int material[2], positional[2], king_middle[2], king_end[2];
  for (int c = WHITE; c <= BLACK; ++c) {
    Bitboard own = position.by_colour[c];
    int pawns = 0, knights = 0, bishops = 0, kings = 0;
    positional[c] = sum_over(Placement.pawn[c], own & position.by_piece[PAWN], pawns) +
                    sum_over(Placement.knight[c], own & position.by_piece[KNIGHT], knights) +
                    sum_over(Placement.bishop[c], own & position.by_piece[BISHOP], bishops);
    Bitboard king_squares = own & position.by_piece[KING];
    king_middle[c] = sum_over(Placement.king_middle[c], king_squares, kings);
    king_end[c] = sum_over(Placement.king_end[c], king_squares, kings);
    material[c] = PieceValue[PAWN] * pawns + PieceValue[KNIGHT] * knights + PieceValue[BISHOP] * bishops +
                  PieceValue[ROOK] * count_of(own & position.by_piece[ROOK]) +
                  PieceValue[QUEEN] * count_of(own & position.by_piece[QUEEN]);
  }
  int pawn_terms[2];
  pawn_structure(pawn_terms);
  bool endgame = material[WHITE] < ENDGAME_MATERIAL || material[BLACK] < ENDGAME_MATERIAL;
  int total[2];
  for (int c = WHITE; c <= BLACK; ++c) {
    positional[c] += endgame ? king_end[c] : king_middle[c];
    positional[c] += pawn_terms[c];
    total[c] = material[c] + positional[c];
    if (endgame) total[c] += king_safety(c);
  }
  int diff = total[WHITE] - total[BLACK];
  return position.side_to_move == WHITE ? diff : -diff;
}

}  // namespace eval
