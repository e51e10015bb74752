// Attack questions answered by scanning the board and walking the rays.
#pragma once

#include "board/types.h"

namespace board {

int square_attacked(Square target, int colour);
int king_in_check(int colour);
int piece_attacks_square(int from, int to);
// First square holding a king of that colour, or NO_SQUARE.
Square find_king(int colour);

}  // namespace board
