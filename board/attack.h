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
// Whether the king of `side` on k is attacked, and if not, which of its own pieces
// stand alone between it and an enemy slider that moves along that line: false
// when attacked, else true with those pieces in `pinned`.
bool pinned_unless_in_check(Square k, int side, Bitboard& pinned);
// First square holding a king of that colour, or NO_SQUARE.
Square find_king(int colour);

}  // namespace board
