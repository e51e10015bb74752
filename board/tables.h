// Precomputed rays: for each piece, square, direction and step, the square reached
// on an empty board or RAY_END once the ray leaves the board.
#pragma once

#include <cstdint>

#include "board/types.h"

namespace board {

constexpr int RAY_END = 100;

// Indexed [piece - KNIGHT][square][direction][step].
extern int8_t MoveTables[5][64][8][7];
// Directions walked per PieceCode.
extern const int8_t DirectionCount[7];

void init_move_tables();

inline int ray(int piece, Square s, int dir, int step) { return MoveTables[piece - KNIGHT][s][dir][step]; }

}  // namespace board
