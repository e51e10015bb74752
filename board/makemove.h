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
// What make_move would return for m, without making it: the mover's first king
// is tested against the square sets as the move would leave them. Castling is
// tried on the board.
int move_is_legal(Move m);
// The key the position would have after m, without making it; exact for any move
// make_move accepts (a caller may use it for an illegal one as a mere guess).
HashKey key_after_move(Move m);

}  // namespace board
