// perft: the standard check that generation and make/unmake agree with published counts.
#include "board/perft.h"

#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"

namespace board {

namespace {

uint64_t perft_at(int depth, int ply) {
  if (depth <= 0) return 1;
  if (ply >= MAX_PLY - 1) return 0;
  generate_moves(ply);
  uint64_t nodes = 0;
  for (int i = ply_begin[ply]; i < ply_end[ply]; ++i) {
    if (make_move(move_stack[i].move) == 0) continue;
    nodes += depth == 1 ? 1 : perft_at(depth - 1, ply + 1);
    unmake_move();
  }
  return nodes;
}

}  // namespace

uint64_t perft(int depth) { return perft_at(depth, 0); }

}  // namespace board
