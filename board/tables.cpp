// Ray tables, built once at start-up; the order of directions fixes the order of generation.
#include "board/tables.h"

#include "board/bitboard.h"

namespace board {

int8_t MoveTables[5][64][8][7];
const int8_t DirectionCount[7] = {0, 0, 8, 4, 4, 8, 8};

namespace {

struct Dir {
  int df, dr;
};

// clang-format off
constexpr Dir Directions[5][8] = {
  {{2, 1}, {2, -1}, {-2, 1}, {-2, -1}, {1, 2}, {-1, 2}, {-1, -2}, {1, -2}},  // knight
  {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},      // bishop
  {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},        // rook
  {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}},    // queen
  {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}},    // king
};
// clang-format on

}  // namespace

void init_move_tables() {
  for (int piece = KNIGHT; piece <= KING; ++piece) {
    int plane = piece - KNIGHT;
    bool one_step = piece == KNIGHT || piece == KING;
    for (Square s = 0; s < 64; ++s) {
      for (int d = 0; d < DirectionCount[piece]; ++d) {
        for (int k = 0; k < 7; ++k) {
          int f = file_of(s) + (k + 1) * Directions[plane][d].df;
          int r = rank_of(s) + (k + 1) * Directions[plane][d].dr;
          bool off = f < 0 || f > 7 || r < 0 || r > 7;
          MoveTables[plane][s][d][k] = static_cast<int8_t>((one_step && k >= 1) || off ? RAY_END : r * 8 + f);
        }
      }
    }
  }
  init_bitboards();
}

}  // namespace board
