// Counting move sequences with the same generation and make/unmake as the search.
#pragma once

#include <cstdint>

namespace board {

// Leaf count of the legal move tree of the given depth from the current position;
// the position is unchanged on return. Depths past the move stack's plies count 0.
uint64_t perft(int depth);

}  // namespace board
