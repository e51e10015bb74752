// The two formats in which a search reports itself: console table and xboard lines.
#include "search/report.h"

#include <cstdio>

#include "board/coord.h"
#include "search/driver.h"

namespace search {

namespace {

double seconds(uint32_t ms) { return ms * 0.001; }

void print_variation(const Iteration& it) {
  for (int j = 0; j < it.pv_length; ++j) std::printf(" %s", board::move_to_text(it.pv[j]));
  std::printf("\n");
  // Standard output to a pipe is normally block-buffered, so without the flush a reader would get
  // finished iterations late.
  std::fflush(stdout);
}

// "Bfact:" style line: ratios of consecutive iterations' counts and their average.
void print_ratios(const char* title, const char* average_title, const int* counts) {
  // Each ratio divides one iteration's count by the one before: counts of 20, 400 and 1200 print
  // 20.00 and 3.00, then an average of 11.50.
  std::printf("%s", title);
  float sum = 0;
  int ratios = 0;
  // Entries past the last iteration are 0 and end the row, so only counts[0] can be a zero
  // divisor, which gives 0.00.
  for (int j = 1; j < MAX_ITERATIONS && counts[j] != 0; ++j) {
    double r = counts[j - 1] == 0 ? 0.0 : static_cast<double>(counts[j]) / counts[j - 1];
    std::printf(" %.2f", r);
    sum += static_cast<float>(r);
    ++ratios;
  }
  // A single iteration yields no ratio; the average is then left out rather than dividing by zero.
  if (ratios > 0) std::printf("  %s: %.2f", average_title, static_cast<double>(sum / ratios));
  std::printf("\n");
}

}  // namespace

void print_book_choice(const book::BookChoice& choice) {
  if (choice.count > 0)
    std::printf("Choosing move %i from %i possible moves in book.\n", choice.index + 1, choice.count);
}

void ConsoleReport::book_probed(const book::BookChoice& choice, uint32_t elapsed_ms) {
  print_book_choice(choice);
  std::printf("Book %4.2g\n", seconds(elapsed_ms));
}

void ConsoleReport::search_started() { std::printf("ply  time    nodes   qnodes    total    score  pv\n"); }

void ConsoleReport::iteration_done(const Iteration& it) {
  // The time column covers this iteration alone, where ThinkingReport gives time since the search
  // began.
  std::printf("%2d  %5.2g%9d%9d  %9d %5d  ", it.depth, seconds(it.since_previous_ms), it.ab_nodes, it.q_nodes,
              it.ab_nodes + it.q_nodes, it.score);
  print_variation(it);
}

void ConsoleReport::search_done(const SearchSummary& s) {
  long long total = s.ab_total + s.q_total;
  // Faster than the tick resolution: count it as one millisecond.
  long long nps = s.elapsed_ms == 0 ? total * 1000 : static_cast<long long>(total / seconds(s.elapsed_ms));
  print_ratios("Bfact: ", "AveBfact", s.ab_counts);
  print_ratios("QBfact: ", "AveQBfact", s.q_counts);
  std::printf("Total ABnodes: %lld, Total qnodes: %lld, Total nodes: %lld\n", s.ab_total, s.q_total, total);
  // For an integer the precision is a minimum digit count, so a rate of 57 prints as 0057.
  std::printf("Execution time: %.4g seconds, %.4lld nodes per second\n", seconds(s.elapsed_ms), nps);
  std::printf("Max quiescent depth: %d\n\n", s.max_q_ply);
}

void ThinkingReport::book_probed(const book::BookChoice& choice, uint32_t) { print_book_choice(choice); }

void ThinkingReport::iteration_done(const Iteration& it) {
  // The cast drops the fraction: 1239 ms is reported as 123 centiseconds.
  int centis = static_cast<int>(it.since_start_ms * 0.001 * 100);
  std::printf("%d %d %d %d", it.depth, it.score, centis, it.ab_nodes + it.q_nodes);
  std::fflush(stdout);
  print_variation(it);
}

}  // namespace search
