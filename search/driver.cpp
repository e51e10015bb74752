// Search driver: book probe, iterative deepening, and the figures it reports.
#include "search/driver.h"

#include <cstring>

#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"
#include "book/book.h"
#include "search/search.h"

namespace search {

using namespace board;

namespace {

struct Records {
  int ab[MAX_ITERATIONS];
  int q[MAX_ITERATIONS];
  long long ab_total, q_total;
};

Records records;

void reset_search_state() {
  std::memset(&records, 0, sizeof records);
  std::memset(PvTable, 0, sizeof PvTable);
  std::memset(HistoryTable, 0, sizeof HistoryTable);
  history_max = 0;
  search_ply = 0;
  ab_nodes = q_nodes = max_q_ply = 0;
  abort_search = 0;
}

// A book file is outside input: its move is played only when it is one of the
// moves generated here, whole value and all, and legal. Anything else could
// move from an empty square or write outside the board.
bool playable(Move m) {
  if (m == 0) return false;
  generate_moves(0);
  for (int i = ply_begin[0]; i < ply_end[0]; ++i)
    if (move_stack[i].move == m) return try_move(m) == 1;
  return false;
}

bool play_book_move(SearchObserver& observer, uint32_t t0, uint32_t& previous, Move& move) {
  book::BookChoice choice = book::probe_book();
  uint32_t t1 = clock_now();
  observer.book_probed(choice, t1 - t0);
  previous = t1;
  if (!playable(choice.move)) return false;
  move = choice.move;
  return true;
}

void record_iteration(int k) {
  records.ab[k - 1] = ab_nodes;
  records.q[k - 1] = q_nodes;
  records.ab_total += ab_nodes;
  records.q_total += q_nodes;
  ab_nodes = q_nodes = 0;
}

}  // namespace

SearchResult choose_move(const SearchLimits& limits, SearchObserver& observer) {
  reset_search_state();
  start_limits(limits);
  uint32_t start = clock_now(), previous = start;

  Move book_move = 0;
  if (limits.use_book && position.history_count <= BOOK_PLY_LIMIT &&
      play_book_move(observer, start, previous, book_move))
    return {book_move, true};

  observer.search_started();
  int last = limits.depth < depth_cap() ? limits.depth : depth_cap();
  for (int k = 1; k <= last && k <= MAX_ITERATIONS; ++k) {
    on_pv_path = 1;
    int score = search(k, -ROOT_BOUND, ROOT_BOUND);
    // Every level took back its moves and left the variation alone.
    if (abort_search) return {PvTable[0][0], false};
    uint32_t now = clock_now();
    observer.iteration_done(
        {k, score, ab_nodes, q_nodes, now - start, now - previous, PvTable[0], pv_end[0]});
    previous = now;
    record_iteration(k);
    arm_limits();
    if (iteration_should_stop()) break;
  }
  observer.search_done(
      {records.ab, records.q, records.ab_total, records.q_total, clock_now() - start, max_q_ply});
  return {PvTable[0][0], false};
}

}  // namespace search
