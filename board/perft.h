// Counting move sequences with the same generation and make/unmake as the search.
#pragma once

#include <cstdint>

namespace board {

// Leaf count of the legal move tree of the given depth from the current position,
// generated at the current search_ply; the position is unchanged on return.
uint64_t perft(int depth);

}  // namespace board
