// Google Benchmark timings of the hot paths: generation, make/unmake, attack test, evaluation.
#include <benchmark/benchmark.h>

#include "board/attack.h"
#include "board/fen.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/perft.h"
#include "board/position.h"
#include "board/tables.h"
#include "board/zobrist.h"
#include "eval/evaluate.h"

namespace {

// The position is global, so every benchmark calls this before its timed loop rather than relying
// on what an earlier one left. The tables and keys are built on the first call only, and before
// set_fen, which computes the position key.
void start(const char* fen) {
  static bool tables = false;
  if (!tables) {
    board::init_move_tables();
    board::init_keys();
    tables = true;
  }
  board::set_fen(fen);  // the table is never allocated here: new_game's clear is a no-op
}

constexpr const char* Kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

void BM_GenerateMoves(benchmark::State& state) {
  start(Kiwipete);
  for (auto _ : state) {
    board::generate_moves(0);
    benchmark::DoNotOptimize(board::ply_end[0]);
  }
}
BENCHMARK(BM_GenerateMoves);

void BM_MakeUnmake(benchmark::State& state) {
  start(Kiwipete);
  board::generate_moves(0);
  int n = board::ply_end[0];
  for (auto _ : state) {
    // make_move returns 0 for a move it refuses, and only an accepted one is unmade, so the board
    // is back at the start for each i. Refused moves still count among the n items.
    for (int i = 0; i < n; ++i)
      if (board::make_move(board::move_stack[i].move)) board::unmake_move();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_MakeUnmake);

void BM_KingInCheck(benchmark::State& state) {
  start(Kiwipete);
  // White's king is not attacked here, so no lookup returns early and the full series of tests is
  // timed.
  for (auto _ : state) benchmark::DoNotOptimize(board::king_in_check(board::WHITE));
}
BENCHMARK(BM_KingInCheck);

void BM_Evaluate(benchmark::State& state) {
  start(Kiwipete);
  for (auto _ : state) benchmark::DoNotOptimize(eval::evaluate());
}
BENCHMARK(BM_Evaluate);

void BM_Perft3(benchmark::State& state) {
  start(Kiwipete);
  for (auto _ : state) benchmark::DoNotOptimize(board::perft(3));
  // 97862 is the leaf count of this position at depth 3, making the rate leaves per second;
  // another position or depth needs its own count.
  state.SetItemsProcessed(state.iterations() * 97862);
}
BENCHMARK(BM_Perft3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
