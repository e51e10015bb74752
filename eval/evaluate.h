// Static evaluation in hundredths of a pawn for the side to move.
#pragma once

namespace eval {

constexpr int ENDGAME_MATERIAL = 1200;
extern const int PieceValue[7];

int evaluate();

}  // namespace eval
