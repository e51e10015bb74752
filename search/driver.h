// Choosing a move: the book early in a game, iterative deepening otherwise.
#pragma once

namespace search {

constexpr int BOOK_PLY_LIMIT = 20;
// Per-iteration records; iterative deepening never runs more iterations than this.
constexpr int MAX_ITERATIONS = 32;

constexpr int OUTPUT_CONSOLE = 1;
constexpr int OUTPUT_PROTOCOL = 2;

extern int depth_limit;
extern int time_budget_ms;

// Leaves the move to play in PvTable[0][0] (0 when there is none).
void choose_move(int output_mode);

}  // namespace search
