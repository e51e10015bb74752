// Static evaluation in hundredths of a pawn for the side to move.
#pragma once

#include "board/types.h"

namespace eval {

constexpr int ENDGAME_MATERIAL = 1200;
inline constexpr int PieceValue[7] = {0, 100, 300, 300, 500, 900, 0};

int evaluate();
// What evaluate() would give after m (a legal move of the side to move, as
// generated) with the opponent to move, worked out without making m; NOT_FORESEEN
// where that takes the board after the move: castling, en passant, or an endgame,
// whose king-safety term looks at the squares around the kings.
constexpr int NOT_FORESEEN = -1000000000;
int evaluate_after(board::Move m);

}  // namespace eval
