// Search driver: book probe, iterative deepening, progress lines and statistics.
#include "search/driver.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "board/makemove.h"
#include "board/movegen.h"
#include "book/book.h"
#include "console/display.h"
#include "platform/clock.h"
#include "search/limits.h"
#include "search/search.h"

namespace search {

using namespace board;

int depth_limit = 6;
int time_budget_ms = 10000000;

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
  position.search_ply = 0;
  ab_nodes = q_nodes = max_q_ply = 0;
  abort_search = 0;
}

double seconds_between(uint32_t from, uint32_t to) { return static_cast<uint32_t>(to - from) * 0.001; }

// Book move if there is a legal one; prints the timing line in console mode.
bool play_book_move(int output_mode, uint32_t t0, uint32_t& previous) {
  Move b = book::probe_book();
  uint32_t t1 = platform::tick_count();
  if (output_mode == OUTPUT_CONSOLE) std::printf("Book %4.2g\n", seconds_between(t0, t1));
  previous = t1;
  if (b == 0 || try_move(b) != 1) return false;
  PvTable[0][0] = b;
  pv_end[0] = 0;
  return true;
}

void print_iteration(int output_mode, int k, int score, uint32_t start, uint32_t previous,
                     uint32_t now) {
  if (output_mode == OUTPUT_CONSOLE) {
    std::printf("%2d  %5.2g%9d%9d  %9d %5d  ", k, seconds_between(previous, now), ab_nodes, q_nodes,
                ab_nodes + q_nodes, score);
  } else {
    int centis = static_cast<int>(static_cast<uint32_t>(now - start) * 0.001 * 100);
    std::printf("%d %d %d %d", k, score, centis, ab_nodes + q_nodes);
    std::fflush(stdout);
  }
  for (int j = 0; j < pv_end[0]; ++j) std::printf(" %s", console::move_to_text(PvTable[0][j]));
  std::printf("\n");
  std::fflush(stdout);
}

// "Bfact:" style line: ratios of consecutive iterations' counts and their average.
void print_ratios(const char* title, const char* average_title, const int* counts) {
  std::printf("%s", title);
  float sum = 0;
  int ratios = 0;
  for (int j = 1; j < MAX_ITERATIONS && counts[j] != 0; ++j) {
    double r = counts[j - 1] == 0 ? 0.0 : static_cast<double>(counts[j]) / counts[j - 1];
    std::printf(" %.2f", r);
    sum += static_cast<float>(r);
    ++ratios;
  }
  if (ratios > 0) std::printf("  %s: %.2f", average_title, static_cast<double>(sum / ratios));
  std::printf("\n");
}

void print_statistics(uint32_t start) {
  uint32_t elapsed_ms = platform::tick_count() - start;
  double elapsed = elapsed_ms * 0.001;
  long long total = records.ab_total + records.q_total;
  // Faster than the tick resolution: count it as one millisecond.
  long long nps = elapsed_ms == 0 ? total * 1000 : static_cast<long long>(total / elapsed);
  print_ratios("Bfact: ", "AveBfact", records.ab);
  print_ratios("QBfact: ", "AveQBfact", records.q);
  std::printf("Total ABnodes: %lld, Total qnodes: %lld, Total nodes: %lld\n", records.ab_total,
              records.q_total, total);
  std::printf("Execution time: %.4g seconds, %.4lld nodes per second\n", elapsed, nps);
  std::printf("Max quiescent depth: %d\n\n", max_q_ply);
}

}  // namespace

void choose_move(int output_mode) {
  reset_search_state();
  uint32_t t0 = platform::tick_count();
  uint32_t start = t0, previous = t0;
  start_limits();

  if (position.history_count <= BOOK_PLY_LIMIT && play_book_move(output_mode, t0, previous)) return;

  if (output_mode == OUTPUT_CONSOLE) std::printf("ply  time    nodes   qnodes    total    score  pv\n");
  for (int k = 1; k <= depth_limit && k <= MAX_ITERATIONS; ++k) {
    on_pv_path = 1;
    int score = search(k, -ROOT_BOUND, ROOT_BOUND);
    if (abort_search) return;
    uint32_t now = platform::tick_count();
    print_iteration(output_mode, k, score, start, previous, now);
    previous = now;
    records.ab[k - 1] = ab_nodes;
    records.q[k - 1] = q_nodes;
    records.ab_total += ab_nodes;
    records.q_total += q_nodes;
    ab_nodes = q_nodes = 0;
    arm_limits();
    if (iteration_should_stop()) break;
  }
  if (output_mode == OUTPUT_CONSOLE) print_statistics(start);
}

}  // namespace search
