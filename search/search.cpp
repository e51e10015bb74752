// The recursive search: alpha-beta over all moves, quiescence over captures.
#include "search/search.h"

#include <cassert>
#include <utility>

#include "board/attack.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "eval/evaluate.h"
#include "eval/evaluate_after.h"
#include "eval/pawns.h"
#include "search/limits.h"
#include "search/pick_tree.h"
#include "search/tt.h"

namespace search {

using namespace board;

int search_ply = 0;
int32_t HistoryTable[64 * 64];
int32_t history_max = 0;
bool quiet_moves_late = true;
Move PvTable[MAX_PLY][MAX_PLY];
int pv_end[MAX_PLY];
int on_pv_path = 0;
int ab_nodes = 0, q_nodes = 0, max_q_ply = 0;
int abort_search = 0;

namespace {

// Moves can be generated at ply p only while p + 1 < MAX_PLY; deeper nodes are leaves.
constexpr int LAST_GENERATING_PLY = MAX_PLY - 2;

// The pawn terms of the position at each ply of the current line, where a node
// evaluates its replies unmade: handed down by depth-2 nodes (worked out by a
// depth-1 root) and set by each quiescence node's own evaluation.
eval::PawnTerms pawn_terms_at[MAX_PLY + 1];

// Whether m moves or takes a pawn, in the position before it (en passant and
// promotions move one).
bool touches_pawns(Move m) {
  return position.board[from_square(m)].piece == PAWN || position.board[to_square(m)].piece == PAWN;
}

// After a move from ply: the position reached has the pawn terms of the one left
// unless the move changed the pawns.
void hand_pawn_terms_down(int ply, bool pawns_change) {
  if (pawns_change) eval::pawn_structure(pawn_terms_at[ply + 1].of);
  else pawn_terms_at[ply + 1] = pawn_terms_at[ply];
}

// Whether the terms kept for ply are the board's own (for assertions).
[[maybe_unused]] bool pawn_terms_kept(int ply) {
  eval::PawnTerms now;
  eval::pawn_structure(now.of);
  return now.of[WHITE] == pawn_terms_at[ply].of[WHITE] && now.of[BLACK] == pawn_terms_at[ply].of[BLACK];
}

// The steps every alpha-beta node takes first, here or one ply down: false when the
// search is being abandoned.
bool enter_node(int ply) {
  pv_end[ply] = ply;
  ++ab_nodes;
  poll_limits();
  return !abort_search;
}

// A leaf's key and its table slot.
struct Leaf {
  HashKey key;
  TTEntry* slot;
};
Leaf leaf_of(HashKey key) { return Leaf{key, tt_slot(key)}; }

// A leaf: the table's value for its position and that stamp, else the quiescence
// value `quiesce` gives, which the table then keeps.
template <typename Quiesce>
int leaf_value(Leaf leaf, int stamp, int alpha, int beta, Quiesce quiesce) {
  int v = tt_probe_slot(leaf.slot, leaf.key, stamp, alpha, beta);
  if (v != TT_MISS) return v;
  v = quiesce();
  if (abort_search) return 0;
  tt_store_slot(leaf.slot, leaf.key, stamp, v, TT_EXACT);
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

// play for a leaf, whose key is known from its table slot.
bool play_leaf(Move m, const KingGuard& guard, HashKey key) {
  if (make_move(m, guard, key) == 0) return false;
  ++search_ply;
  return true;
}

// play for a capture of a quiescence node. Nothing in the quiescence search reads
// the key, the castling rights or the fifty-move counter (the table is probed at
// the leaves above it), so they are not brought up to date.
bool play_capture(Move m, const KingGuard& guard) {
  if (make_capture(m, guard) == 0) return false;
  ++search_ply;
  return true;
}

void take_back() {
  unmake_move();
  --search_ply;
}

void take_back_capture() {
  unmake_capture();
  --search_ply;
}

// The index pick_move(index) would select, without moving anything, and how many
// entries share its score (callers that ignore the count pay nothing for it).
struct Choice {
  int index;
  int ties;
};
Choice best_with_ties(int index, int end) {
  // Written to become conditional moves: which entry wins is as good as random.
  int best = PICK_FLOOR, chosen = index, ties = 0;
  for (int j = index; j < end; ++j) {
    int score = move_stack[j].score;
    bool better = score > best;
    // Entries before the first of the best score all score lower.
    ties = better ? 1 : ties + (score == best);
    best = better ? score : best;
    chosen = better ? j : chosen;
  }
  return Choice{chosen, ties};
}

int best_index(int index, int end) { return best_with_ties(index, end).index; }

// The entry holding m, at `slot` or after it (before `end`), swapped into `slot`:
// where a pick made before the list existed is put back as that pick leaves it.
void swap_into(int slot, int end, Move m) {
  int j = slot;
  while (j < end && move_stack[j].move != m) ++j;
  assert(j < end);
  if (j < end) std::swap(move_stack[slot], move_stack[j]);
}

// The entry best_index selects, swapped into `index`: where it stood, and its move
// and score read there rather than from the slot after the swap, which a caller
// branching on them would otherwise wait on while the swap's store reaches the load.
struct Picked {
  int from;
  Move move;
  int score;
};
Picked swap_in_best(int index, int end) {
  int chosen = best_index(index, end);
  MoveEntry e = move_stack[chosen];
  std::swap(move_stack[index], move_stack[chosen]);  // also when they are one: cheaper than guessing whether
  return Picked{chosen, e.move, e.score};
}

template <bool Capture>
int quiescence_after(Move m, const KingGuard& guard, int alpha, int beta, int qdepth, HashKey leaf_key = 0);
int quiescence_from(int e, int alpha, int beta, int qdepth);

// The reply m of a depth-1 node, legal by the guard, searched as make_move and
// search(0) would search it, except that the move is made only when the leaf's
// table probe misses and its static value cannot be foreseen or falls short of beta.
// `leaf` is the position after m.
int leaf_after(Move m, Leaf leaf, const KingGuard& guard, int alpha, int beta) {
  if (!enter_node(search_ply + 1)) return 0;
  return leaf_value(leaf, position.history_count + 1, alpha, beta, [&] {
    return quiescence_after<false>(m, guard, alpha, beta, QUIESCENCE_PLIES, leaf.key);
  });
}

// quiescence_search of the position after m, a move the guard shows legal: the
// node's count, poll, static value and stand-pat test come first, and the move is
// made only if its captures must be searched. Capture: m is one of a quiescence
// node's captures; else m leads to a leaf, whose key is leaf_key.
template <bool Capture>
int quiescence_after(Move m, const KingGuard& guard, int alpha, int beta, int qdepth, HashKey leaf_key) {
  auto make = [&] { return Capture ? play_capture(m, guard) : play_leaf(m, guard, leaf_key); };
  auto unmake = [] { Capture ? take_back_capture() : take_back(); };
  int ply = search_ply + 1;
  assert(pawn_terms_kept(ply - 1));
  // Only where the stand-pat test alone decides may the value stay unknown.
  int enough = qdepth >= 1 && ply <= LAST_GENERATING_PLY ? beta : eval::NO_ENOUGH;
  int e = eval::evaluate_after(m, pawn_terms_at[ply - 1], enough, pawn_terms_at[ply]);
  if (e == eval::NOT_FORESEEN) {
    make();
    int v = quiescence_search(alpha, beta, qdepth);
    unmake();
    return v;
  }
  ++q_nodes;
  poll_limits();
  if (abort_search) return 0;
  if (e == eval::AT_LEAST_ENOUGH) e = beta;  // all the stand-pat test needs to know
  int v;
  if (decided_before_captures(ply, e, beta, qdepth, v)) return v;
  make();
  v = quiescence_from(e, alpha, beta, qdepth);
  unmake();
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
  return swap_in_best(index, end).from;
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

namespace {

// How the search of one move ended for the node that searched it.
enum class Reply { ILLEGAL, SEARCHED, CUT };

// The common tail of every node's move loop: the move's value v against the window.
// Inlined: as a call it takes alpha through memory, for every leaf.
[[gnu::always_inline]] inline Reply weigh_reply(int ply, int depth, Move m, int v, int& alpha, int beta) {
  if (abort_search || v >= beta) return Reply::CUT;
  if (v > alpha) {
    alpha = v;
    int32_t& h = HistoryTable[from_square(m) * 64 + to_square(m)];
    h += depth;
    if (h > history_max) history_max = h;
    record_pv(ply, m);
  }
  return Reply::SEARCHED;
}

// One reply of a depth-1 node: a leaf, looked at unmade when the guard allows.
// `leaf` is the position after m. Inlined into both move loops, for the reason
// weigh_reply is.
[[gnu::always_inline]] inline Reply search_leaf_reply(int ply, Move m, Leaf leaf, const KingGuard& guard,
                                                      int& alpha, int beta) {
  int v;
  if (!king_test_needed(guard, m)) {
    v = -leaf_after(m, leaf, guard, -beta, -alpha);
  } else {
    if (!play_leaf(m, guard, leaf.key)) return Reply::ILLEGAL;
    v = -search(0, -beta, -alpha);
    take_back();
  }
  return weigh_reply(ply, 1, m, v, alpha, beta);
}

int node_result(bool legal_found, int ply, int alpha) {
  if (!legal_found) return king_in_check(position.side_to_move) ? ply - MATE_VALUE : 0;
  if (position.halfmove_clock >= 100) return 0;
  return alpha;
}

// Most depth-1 nodes end on a capture, before any quiet move is tried: their
// quiet moves are listed only when needed. Until then the captures and
// promotions alone are listed, and a pick from them is the one the full list
// would select when it outranks every quiet move (scored by a history no higher
// than history_max) and either no other has its score, or the full list's
// entries selected from so far were all quiet moves: those moves only trade
// places with picked ones, so the captures and promotions still stand in listing
// order, and the first of equals is taken. The full list, when it comes, is put
// in the order those picks left it by replaying their swaps.
constexpr int MAX_EARLY_REPLIES = 64;
// How many leaves ahead of the one searched a depth-1 node loads the slots of: a
// power of two, so that the ring of their slots wraps with a mask.
constexpr int LEAVES_AHEAD = 4;
static_assert((LEAVES_AHEAD & (LEAVES_AHEAD - 1)) == 0);
// Room for any position's full list after the ply's slice begins.
constexpr int FULL_LIST_ROOM = 512;

// The early replies of the node at ply, searched while they select as the full
// list would; returns how many were searched, or -1 when one ended the node.
// The short list is not reordered: a searched entry's score drops to the floor.
// Each leaf's slot starts loading as soon as its move is known to come next, a
// whole leaf ahead (the first: the node's guard is worked out meanwhile); most of
// these nodes end on their first reply, so the others are not keyed in advance.
int search_early_replies(int ply, KingGuard& guard, int& alpha, int beta, bool& legal_found,
                         Move (&searched)[MAX_EARLY_REPLIES]) {
  int begin = ply_begin[ply];
  generate_captures_and_promotions(ply);
  int end = ply_end[ply];
  int leading_quiets = -1;  // worked out at the first tie
  int n = 0;
  Choice next = best_with_ties(begin, end);
  auto leaf_of_next = [&] {
    Leaf leaf{};
    if (move_stack[next.index].score > history_max) {
      leaf = leaf_of(key_after_move(move_stack[next.index].move));
      tt_prefetch(leaf.slot);
    }
    return leaf;
  };
  Leaf next_leaf = begin < end ? leaf_of_next() : Leaf{};
  guard = king_guard();  // fills part of the first probe's wait
  while (n < end - begin && n < MAX_EARLY_REPLIES) {
    int j = next.index;
    if (move_stack[j].score <= history_max) break;
    if (next.ties != 1) {
      if (leading_quiets < 0) leading_quiets = quiet_moves_listed_first();
      if (n >= leading_quiets) break;
    }
    Move m = move_stack[j].move;
    move_stack[j].score = PICK_FLOOR;
    searched[n++] = m;
    Leaf leaf = next_leaf;
    next = best_with_ties(begin, end);
    if (n < end - begin) next_leaf = leaf_of_next();
    Reply r = search_leaf_reply(ply, m, leaf, guard, alpha, beta);
    if (r == Reply::ILLEGAL) continue;
    legal_found = true;
    if (r == Reply::CUT) return -1;
  }
  return n;
}

int search_depth_one(int ply, int alpha, int beta) {
  KingGuard guard;
  // Below the root, the depth-2 node above has handed the terms down.
  if (ply == 0) eval::pawn_structure(pawn_terms_at[ply].of);
  assert(pawn_terms_kept(ply));
  bool legal_found = false;
  int begin = ply_begin[ply];
  Move searched[MAX_EARLY_REPLIES];
  int n = 0;
  if (quiet_moves_late && !on_pv_path && begin + FULL_LIST_ROOM <= MOVE_STACK_SIZE) {
    n = search_early_replies(ply, guard, alpha, beta, legal_found, searched);
    if (n < 0) return abort_search ? 0 : beta;
  } else {
    guard = king_guard();
  }
  generate_moves(ply, HistoryTable);
  if (on_pv_path) boost_pv_move();
  int end = ply_end[ply];
  for (int k = 0; k < n; ++k) swap_into(begin + k, end, searched[k]);
  // Nothing reorders the list while a move is searched, so the entries pick_move
  // would select next can be put in their places ahead of time, and the slots of
  // their leaves loaded meanwhile.
  Leaf leaves[LEAVES_AHEAD];
  int first = begin + n;
  int placed = first;  // entries from first up to here stand where pick_move puts them
  // Most of these nodes pick every entry: a scan per pick would cost the square of the count.
  PickTree tree;
  tree.build(first, end - first);
  auto place_next = [&] {
    tree.pick(placed);
    Leaf leaf = leaf_of(key_after_move(move_stack[placed].move));
    tt_prefetch(leaf.slot);
    leaves[placed & (LEAVES_AHEAD - 1)] = leaf;
    ++placed;
  };
  while (placed < end && placed < first + LEAVES_AHEAD) place_next();
  for (int i = first; i < end; ++i) {
    Leaf leaf = leaves[i & (LEAVES_AHEAD - 1)];
    if (placed < end) place_next();
    Reply r = search_leaf_reply(ply, move_stack[i].move, leaf, guard, alpha, beta);
    if (r == Reply::ILLEGAL) continue;
    legal_found = true;
    if (r == Reply::CUT) return abort_search ? 0 : beta;
  }
  return node_result(legal_found, ply, alpha);
}

}  // namespace

int search(int depth, int alpha, int beta) {
  int ply = search_ply;
  if (!enter_node(ply)) return 0;
  if (ply == 0) eval::install_weights_once();  // the tree's evaluate_after needs them

  if (depth < 1 || ply > LAST_GENERATING_PLY)
    return leaf_value(leaf_of(position.position_key), position.history_count, alpha, beta,
                      [&] { return quiescence_search(alpha, beta, QUIESCENCE_PLIES); });
  if (ply != 0 && repetition_count() != 0) return 0;
  if (depth == 1) return search_depth_one(ply, alpha, beta);

  generate_moves(ply, HistoryTable);
  if (on_pv_path) boost_pv_move();
  const KingGuard guard = king_guard();
  if (depth == 2) eval::pawn_structure(pawn_terms_at[ply].of);

  bool legal_found = false;
  PickTree tree;
  tree.build(ply_begin[ply], ply_end[ply] - ply_begin[ply]);
  for (int i = ply_begin[ply]; i < ply_end[ply]; ++i) {
    tree.pick(i);
    Move m = move_stack[i].move;
    bool pawns_change = depth == 2 && touches_pawns(m);
    if (!play(m, guard)) continue;
    if (depth == 2) hand_pawn_terms_down(ply, pawns_change);
    int v = -search(depth - 1, -beta, -alpha);
    take_back();
    legal_found = true;
    if (weigh_reply(ply, depth, m, v, alpha, beta) == Reply::CUT) return abort_search ? 0 : beta;
  }
  return node_result(legal_found, ply, alpha);
}

int quiescence_search(int alpha, int beta, int qdepth) {
  ++q_nodes;
  poll_limits();
  if (abort_search) return 0;
  int e = eval::evaluate(pawn_terms_at[search_ply]);
  int v;
  if (decided_before_captures(search_ply, e, beta, qdepth, v)) return v;
  return quiescence_from(e, alpha, beta, qdepth);
}

namespace {

// What one capture did to the quiescence node that tried it.
enum class CaptureOutcome { NEXT, CUT, ABORT };

// One capture of a quiescence node with static value e, against the window.
[[gnu::always_inline]] inline CaptureOutcome try_capture(Move m, int score, const KingGuard& guard,
                                                         const eval::CaptureCeilings& ceilings, int e,
                                                         int& alpha, int beta, int qdepth) {
  bool tested = king_test_needed(guard, m);
  if (eval::capture_gain_ceiling(ceilings, score) <= alpha - e) {
    // The reply cannot reach alpha: it stands pat (or, at the depth limit, is
    // worth no more), so it is counted as the node it is and not looked at. A
    // capture the guard cannot vouch for is only tested, not made.
    if (tested && !move_is_legal(m)) return CaptureOutcome::NEXT;
    if (search_ply + 1 > max_q_ply) max_q_ply = search_ply + 1;
    ++q_nodes;
    poll_limits();
    return abort_search ? CaptureOutcome::ABORT : CaptureOutcome::NEXT;
  }
  int v;
  if (tested) {
    if (!play_capture(m, guard)) return CaptureOutcome::NEXT;
    if (search_ply > max_q_ply) max_q_ply = search_ply;
    v = -quiescence_search(-beta, -alpha, qdepth - 1);
    take_back_capture();
  } else {
    if (search_ply + 1 > max_q_ply) max_q_ply = search_ply + 1;
    v = -quiescence_after<true>(m, guard, -beta, -alpha, qdepth - 1);
  }
  if (abort_search) return CaptureOutcome::ABORT;
  if (v >= beta) return CaptureOutcome::CUT;
  if (v > alpha) alpha = v;
  return CaptureOutcome::NEXT;
}

// The rest of a quiescence node whose static value e fell short of beta: the captures.
int quiescence_from(int e, int alpha, int beta, int qdepth) {
  int ply = search_ply;
  if (e > alpha) alpha = e;
  // Where the queen can be taken, that capture comes first, and most such nodes
  // end on it: the list is made only if they do not. (The root may be a hand-made
  // position, where the side that did not move could be in check.)
  MoveEntry first{};
  bool first_known = ply > 0 && queen_capture_first(ply, first);
  if (!first_known) {
    generate_captures(ply);
    if (ply_begin[ply] == ply_end[ply]) return alpha;
  }
  const KingGuard guard = king_guard();
  // A capture's generated score tells its ceiling (nothing rescores these lists).
  const eval::CaptureCeilings ceilings = eval::capture_ceilings();
  // One loop, so that the capture's search is inlined once: the first known
  // entry is tried before the list exists, the rest as they are picked.
  Move m = first.move;
  int score = first.score;
  for (int i = ply_begin[ply];; ++i) {
    if (!first_known) {
      if (i >= ply_end[ply]) break;
      Picked picked = swap_in_best(i, ply_end[ply]);
      m = picked.move;
      score = picked.score;
    }
    CaptureOutcome r = try_capture(m, score, guard, ceilings, e, alpha, beta, qdepth);
    if (r != CaptureOutcome::NEXT) return r == CaptureOutcome::CUT ? beta : 0;
    if (first_known) {
      // The list as the first pick leaves it: that entry swapped to the front.
      first_known = false;
      generate_captures(ply);
      swap_into(i, ply_end[ply], m);
    }
  }
  return alpha;
}

}  // namespace

}  // namespace search
