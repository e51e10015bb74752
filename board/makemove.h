// Making and unmaking moves: the one place where legality is decided.
#pragma once

#include "board/types.h"

namespace board {

// The move must come from the generators for this position (or be a stored copy).
// Returns 1 when legal and made, 0 with the position untouched otherwise.
int make_move(Move m);
void unmake_move();
int repetition_count();
int try_move(Move m);

}  // namespace board
