// Attack questions, answered from the square sets beside the board.
#pragma once

#include "board/bitboard.h"
#include "board/types.h"

namespace board {

int square_attacked(Square target, int colour);
// Whether a piece of `attackers` (of that colour) reaches target over the given
// occupancy: the same test on a board a move would leave behind.
int square_attacked_by(Square target, int colour, Bitboard attackers, Bitboard occupancy);
int king_in_check(int colour);
int piece_attacks_square(int from, int to);
// Own pieces (of `side`) that stand alone between the king on k and an enemy slider
// that moves along that line.
Bitboard pinned_pieces(Square k, int side);
// First square holding a king of that colour, or NO_SQUARE.
Square find_king(int colour);

}  // namespace board
