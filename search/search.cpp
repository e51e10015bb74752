// The recursive search: alpha-beta over all moves, quiescence over captures.
#include "search/search.h"

#include "board/attack.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "eval/evaluate.h"
#include "search/limits.h"
#include "search/tt.h"

namespace search {

using namespace board;

int search_ply = 0;
int32_t HistoryTable[64 * 64];
Move PvTable[MAX_PLY][MAX_PLY];
int pv_end[MAX_PLY];
int on_pv_path = 0;
int ab_nodes = 0, q_nodes = 0, max_q_ply = 0;
int abort_search = 0;

namespace {

// Moves can be generated at ply p only while p + 1 < MAX_PLY; deeper nodes are leaves.
constexpr int LAST_GENERATING_PLY = MAX_PLY - 2;

// The steps every alpha-beta node takes first, here or one ply down: false when the
// search is being abandoned.
bool enter_node(int ply) {
  pv_end[ply] = ply;
  ++ab_nodes;
  poll_limits();
  return !abort_search;
}

// A leaf: the table's value for the position of that key and stamp, else the
// quiescence value `quiesce` gives, which the table then keeps.
template <typename Quiesce>
int leaf_value(HashKey key, int stamp, int alpha, int beta, Quiesce quiesce) {
  int v = tt_probe_key(key, stamp, alpha, beta);
  if (v != TT_MISS) return v;
  v = quiesce();
  if (abort_search) return 0;
  tt_store_key(key, 0, stamp, v, TT_EXACT);
  return v;
}

// The steps of a quiescence node at `ply` between its static value e and its
// captures: true, with the node's value, when they decide it.
bool decided_before_captures(int ply, int e, int beta, int qdepth, int& value) {
  if (qdepth < 1 || ply > LAST_GENERATING_PLY) {
    value = e;
    return true;
  }
  if (ply > max_q_ply) max_q_ply = ply;
  if (e < beta) return false;
  value = beta;
  return true;
}

// make_move with the ply counter kept in step; false for an illegal move.
bool play(Move m, const KingGuard& guard) {
  if (make_move(m, guard) == 0) return false;
  ++search_ply;
  return true;
}

void take_back() {
  unmake_move();
  --search_ply;
}

// The index pick_move(index) would select, without moving anything.
int best_index(int index, int end) {
  // Written to become conditional moves: which entry wins is as good as random.
  int best = PICK_FLOOR, chosen = index;
  for (int j = index; j < end; ++j) {
    int score = move_stack[j].score;
    bool better = score > best;
    best = better ? score : best;
    chosen = better ? j : chosen;
  }
  return chosen;
}

void swap_entries(int a, int b) {
  MoveEntry tmp = move_stack[a];
  move_stack[a] = move_stack[b];
  move_stack[b] = tmp;
}

int quiescence_after(Move m, const KingGuard& guard, int alpha, int beta, int qdepth);
int quiescence_from(int e, int alpha, int beta, int qdepth);

// The reply m of a depth-1 node, legal by the guard, searched as make_move and
// search(0) would search it, except that the move is made only when the leaf's
// table probe misses and its static value cannot be foreseen or falls short of beta.
// `key` is the key after m.
int leaf_after(Move m, HashKey key, const KingGuard& guard, int alpha, int beta) {
  if (!enter_node(search_ply + 1)) return 0;
  return leaf_value(key, position.history_count + 1, alpha, beta,
                    [&] { return quiescence_after(m, guard, alpha, beta, QUIESCENCE_PLIES); });
}

// quiescence_search of the position after m, a move the guard shows legal: the
// node's count, poll, static value and stand-pat test come first, and the move is
// made only if its captures must be searched.
int quiescence_after(Move m, const KingGuard& guard, int alpha, int beta, int qdepth) {
  int e = eval::evaluate_after(m);
  if (e == eval::NOT_FORESEEN) {
    play(m, guard);
    int v = quiescence_search(alpha, beta, qdepth);
    take_back();
    return v;
  }
  ++q_nodes;
  poll_limits();
  if (abort_search) return 0;
  int v;
  if (decided_before_captures(search_ply + 1, e, beta, qdepth, v)) return v;
  play(m, guard);
  v = quiescence_from(e, alpha, beta, qdepth);
  take_back();
  return v;
}

void record_pv(int ply, Move m) {
  PvTable[ply][ply] = m;
  for (int j = ply + 1; j < pv_end[ply + 1]; ++j) PvTable[ply][j] = PvTable[ply + 1][j];
  pv_end[ply] = pv_end[ply + 1];
}

}  // namespace

int pick_move(int index) {
  int end = ply_end[search_ply];
  if (index >= end) return index;
  int chosen = best_index(index, end);
  swap_entries(index, chosen);  // also when they are one: cheaper than guessing whether
  return chosen;
}

void boost_pv_move() {
  int ply = search_ply;
  on_pv_path = 0;
  for (int i = ply_begin[ply]; i < ply_end[ply]; ++i) {
    if (move_stack[i].move == PvTable[0][ply]) {
      on_pv_path = 1;
      move_stack[i].score += PV_MOVE_BONUS;
      return;
    }
  }
}

int search(int depth, int alpha, int beta) {
  int ply = search_ply;
  if (!enter_node(ply)) return 0;

  if (depth < 1 || ply > LAST_GENERATING_PLY)
    return leaf_value(position.position_key, position.history_count, alpha, beta,
                      [&] { return quiescence_search(alpha, beta, QUIESCENCE_PLIES); });
  if (ply != 0 && repetition_count() != 0) return 0;

  generate_moves(ply, HistoryTable);
  if (on_pv_path) boost_pv_move();
  const KingGuard guard = king_guard();

  bool legal_found = false;
  // At depth 1 every reply is a leaf that probes the table first. Nothing reorders
  // the list while a move is searched, so the entry pick_move will select next is
  // known before: its leaf's slot is loaded meanwhile, and the selection is kept.
  int end = ply_end[ply];
  int next = depth == 1 && ply_begin[ply] < end ? best_index(ply_begin[ply], end) : -1;
  HashKey next_key = next >= 0 ? key_after_move(move_stack[next].move) : 0;
  if (next >= 0) tt_prefetch_key(next_key);
  for (int i = ply_begin[ply]; i < end; ++i) {
    HashKey key = next_key;
    if (depth == 1) {
      swap_entries(i, next);
      next = i + 1 < end ? best_index(i + 1, end) : -1;
      if (next >= 0) {
        next_key = key_after_move(move_stack[next].move);
        tt_prefetch_key(next_key);
      }
    } else {
      pick_move(i);
    }
    Move m = move_stack[i].move;
    int v;
    if (depth == 1 && !king_test_needed(guard, m)) {
      v = -leaf_after(m, key, guard, -beta, -alpha);
    } else {
      if (!play(m, guard)) continue;
      v = -search(depth - 1, -beta, -alpha);
      take_back();
    }
    legal_found = true;
    if (abort_search) return 0;
    if (v >= beta) return beta;
    if (v > alpha) {
      alpha = v;
      HistoryTable[from_square(m) * 64 + to_square(m)] += depth;
      record_pv(ply, m);
    }
  }
  if (!legal_found) return king_in_check(position.side_to_move) ? ply - MATE_VALUE : 0;
  if (position.halfmove_clock >= 100) return 0;
  return alpha;
}

int quiescence_search(int alpha, int beta, int qdepth) {
  ++q_nodes;
  poll_limits();
  if (abort_search) return 0;
  int e = eval::evaluate();
  int v;
  if (decided_before_captures(search_ply, e, beta, qdepth, v)) return v;
  return quiescence_from(e, alpha, beta, qdepth);
}

namespace {

// The rest of a quiescence node whose static value e fell short of beta: the captures.
int quiescence_from(int e, int alpha, int beta, int qdepth) {
  int ply = search_ply;
  if (e > alpha) alpha = e;
  generate_captures(ply);
  if (ply_begin[ply] == ply_end[ply]) return alpha;
  const KingGuard guard = king_guard();
  for (int i = ply_begin[ply]; i < ply_end[ply]; ++i) {
    pick_move(i);
    Move m = move_stack[i].move;
    int v;
    if (king_test_needed(guard, m)) {
      if (!play(m, guard)) continue;
      if (search_ply > max_q_ply) max_q_ply = search_ply;
      v = -quiescence_search(-beta, -alpha, qdepth - 1);
      take_back();
    } else {
      if (search_ply + 1 > max_q_ply) max_q_ply = search_ply + 1;
      v = -quiescence_after(m, guard, -beta, -alpha, qdepth - 1);
    }
    if (abort_search) return 0;
    if (v >= beta) return beta;
    if (v > alpha) alpha = v;
  }
  return alpha;
}

}  // namespace

}  // namespace search
