// Static evaluation in hundredths of a pawn for the side to move.
#pragma once

namespace eval {

constexpr int ENDGAME_MATERIAL = 1200;
inline constexpr int PieceValue[7] = {0, 100, 300, 300, 500, 900, 0};

int evaluate();

}  // namespace eval
