// Static evaluation in hundredths of a pawn for the side to move.
#pragma once

#include "board/types.h"

namespace eval {

constexpr int ENDGAME_MATERIAL = 1200;
inline constexpr int PieceValue[7] = {0, 100, 300, 300, 500, 900, 0};

// The two colours' pawn-structure terms of a position, by colour.
struct PawnTerms {
  int of[2];
};

int evaluate();
// evaluate(), also giving the position's pawn terms.
int evaluate(PawnTerms& terms);

// The answers of evaluate_after (evaluate_after.h) besides a value: the board
// after the move is needed; the value reaches the bar asked about; no bar.
constexpr int NOT_FORESEEN = -1000000000;
constexpr int AT_LEAST_ENOUGH = -1000000001;
constexpr int NO_ENOUGH = 2000000000;  // never reached: every value worked out
// evaluate_after of the position in play, every value worked out.
int evaluate_after(board::Move m);

// How much a capture can raise evaluate() for its mover at most, or NO_CEILING:
// evaluate_after(m) is never below -(evaluate() + the ceiling). The capture is
// told by the score the generator gave it, which names what it takes and what
// takes it; what the position decides is worked out once for all its captures.
constexpr int NO_CEILING = 2000000000;
struct CaptureCeilings {
  // The most material a capture may take and leave no endgame; -1 for none.
  int largest_victim;
};
CaptureCeilings capture_ceilings();
int capture_gain_ceiling(const CaptureCeilings& position_part, int score);

}  // namespace eval
