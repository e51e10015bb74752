// Choosing a move: the book early in a game, iterative deepening otherwise.
#pragma once

#include "board/types.h"
#include "search/limits.h"
#include "search/report.h"

namespace search {

constexpr int BOOK_PLY_LIMIT = 20;
// Per-iteration records; iterative deepening never runs more iterations than this.
constexpr int MAX_ITERATIONS = 32;

struct SearchResult {
  board::Move move;  // 0 when the side to move has none, or no iteration ran
  bool from_book;
};

// Chooses a move for the side to move without making it; the position is as it
// was on return. A search abandoned by its limits plays the move of its last
// completed iteration (or a better root move already fully searched).
SearchResult choose_move(const SearchLimits& limits, SearchObserver& observer);

}  // namespace search
