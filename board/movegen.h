// Pseudo-legal move generation into the current ply's slice of the move stack,
// each move scored for ordering as it is written.
#pragma once

#include <cstdint>

#include "board/types.h"

namespace board {

constexpr int PROMOTION_SCORE_BASE = 1000000;
constexpr int CAPTURE_SCORE_BASE = 100000;

// Ordering scores of quiet moves, indexed from * 64 + to; raised by the search.
extern int32_t HistoryTable[64 * 64];

void generate_moves();
void generate_captures();
void add_move(int from, int to, int flags);
void add_promotions(int from, int to, int flags);

}  // namespace board
