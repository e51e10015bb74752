// perft: the standard check that generation and make/unmake agree with published counts.
#include "board/perft.h"

#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"

namespace board {

uint64_t perft(int depth) {
  if (depth <= 0) return 1;
  if (position.search_ply >= MAX_PLY - 1) return 0;
  generate_moves();
  int ply = position.search_ply;
  uint64_t nodes = 0;
  for (int i = ply_begin[ply]; i < ply_end[ply]; ++i) {
    if (make_move(move_stack[i].move) == 0) continue;
    nodes += depth == 1 ? 1 : perft(depth - 1);
    unmake_move();
  }
  return nodes;
}

}  // namespace board
