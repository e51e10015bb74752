// perft: the standard check that generation and make/unmake agree with published counts.
#include "board/perft.h"

#include "board/attack.h"
#include "board/bitboard.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"

namespace board {

namespace {

// Legal moves among the generated ones at `ply`, by move_is_legal's rules.
uint64_t count_legal(int ply) {
  KingGuard guard = king_guard();
  uint64_t nodes = 0;
  for (int i = ply_begin[ply]; i < ply_end[ply]; ++i) nodes += move_is_legal(move_stack[i].move, guard);
  return nodes;
}

uint64_t perft_at(int depth, int ply) {
  if (depth <= 0) return 1;
  if (ply >= MAX_PLY - 1) return 0;
  generate_moves(ply);
  uint64_t nodes = 0;
  // The last ply is counted, not played: move_is_legal answers as make_move would.
  if (depth == 1) return count_legal(ply);
  KingGuard guard = king_guard();
  for (int i = ply_begin[ply]; i < ply_end[ply]; ++i) {
    if (make_move(move_stack[i].move, guard) == 0) continue;
    nodes += perft_at(depth - 1, ply + 1);
    unmake_move();
  }
  return nodes;
}

}  // namespace

uint64_t perft(int depth) { return perft_at(depth, 0); }

}  // namespace board
