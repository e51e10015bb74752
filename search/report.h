// What a search tells its caller as it goes: the book's answer, one record per
// completed iteration, and the totals. Callers print these in their own protocol.
#pragma once

#include <cstdint>

#include "board/types.h"
#include "book/book.h"

namespace search {

struct Iteration {
  int depth;
  int score;
  int ab_nodes, q_nodes;       // of this iteration alone
  uint32_t since_start_ms;     // from the start of the search
  uint32_t since_previous_ms;  // from the previous progress report
  const board::Move* pv;       // the principal variation, pv_length moves
  int pv_length;
};

struct SearchSummary {
  const int* ab_counts;  // per iteration, MAX_ITERATIONS entries, 0 after the last
  const int* q_counts;
  long long ab_total, q_total;
  uint32_t elapsed_ms;
  int max_q_ply;
};

class SearchObserver {
 public:
  virtual ~SearchObserver() = default;
  // The book was asked (choice.count is 0 when it knows the position not).
  virtual void book_probed(const book::BookChoice& /*choice*/, uint32_t /*elapsed_ms*/) {}
  // Iterative deepening begins.
  virtual void search_started() {}
  virtual void iteration_done(const Iteration& /*iteration*/) {}
  // Iterative deepening ran to its end (not called for a book move or an abandoned search).
  virtual void search_done(const SearchSummary& /*summary*/) {}
};

// Prints nothing: for callers that only want the move.
class SilentObserver : public SearchObserver {};

// The console's format: a table of iterations and a block of statistics.
class ConsoleReport : public SearchObserver {
 public:
  void book_probed(const book::BookChoice& choice, uint32_t elapsed_ms) override;
  void search_started() override;
  void iteration_done(const Iteration& iteration) override;
  void search_done(const SearchSummary& summary) override;
};

// The xboard thinking lines: depth, score, centiseconds, nodes, variation.
class ThinkingReport : public SearchObserver {
 public:
  void book_probed(const book::BookChoice& choice, uint32_t elapsed_ms) override;
  void iteration_done(const Iteration& iteration) override;
};

// "Choosing move N from M possible moves in book."
void print_book_choice(const book::BookChoice& choice);

}  // namespace search
