// Depth-1 nodes that list their quiet moves late search exactly the tree that
// listing every move at once gives: values, node counts, variations and history.
#include <algorithm>
#include <cstring>
#include <vector>

#include "board/position.h"
#include "search/limits.h"
#include "search/search.h"
#include "search/tt.h"
#include "support/engine_fixture.h"

using namespace board;
using namespace search;
using testing_support::set_position;

namespace {

struct Outcome {
  int value = 0, ab = 0, q = 0, max_q = 0;
  std::vector<Move> pv;
  std::vector<int32_t> history;
  bool operator==(const Outcome&) const = default;
};

// One search from a cleared table; `history_top` > 0 fills the history with
// values up to it first, as a long search would.
Outcome run(const char* fen, int depth, bool late, int32_t history_top) {
  set_position(fen);
  tt_clear();
  std::memset(PvTable, 0, sizeof PvTable);
  history_max = 0;
  for (int i = 0; i < 64 * 64; ++i) {
    HistoryTable[i] = history_top > 0 ? static_cast<int32_t>((i * 7919L) % history_top) : 0;
    history_max = std::max(history_max, HistoryTable[i]);
  }
  search_ply = 0;
  on_pv_path = 0;
  ab_nodes = q_nodes = max_q_ply = 0;
  abort_search = 0;
  start_limits(SearchLimits{});
  quiet_moves_late = late;
  Outcome o;
  o.value = search::search(depth, -ROOT_BOUND, ROOT_BOUND);
  quiet_moves_late = true;
  o.ab = ab_nodes;
  o.q = q_nodes;
  o.max_q = max_q_ply;
  o.pv.assign(PvTable[0], PvTable[0] + pv_end[0]);
  o.history.assign(HistoryTable, HistoryTable + 64 * 64);
  return o;
}

class LateQuietsTest : public testing_support::EngineTest {};

}  // namespace

TEST_F(LateQuietsTest, SameTreeAsListingEveryMove) {
  const char* fens[] = {
      // Many captures, en passant and castling.
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
      // Equal captures: a pawn that takes either way, listed before any quiet move.
      "4k3/8/8/3p1p2/4P3/8/8/4K3 w - - 0 1",
      // Equal captures after quiet pawn moves, and Black's pawns listed first.
      "4k3/pp6/8/2n1n3/3P4/8/PP6/4K3 w - - 0 1",
      "4k3/pp6/8/3p4/2N1N3/8/PP6/4K3 b - - 0 1",
      // The first move listed takes, and is put behind its equal when the better
      // capture after them is picked first.
      "4k3/8/8/4q3/8/n1n2N2/1P1P4/4K3 w - - 0 1",
      "4k3/1p1p4/N1N2n2/8/4Q3/8/8/4K3 b - - 0 1",
      // Promotions that take and that do not, of equal score.
      "1n2k3/P1P5/8/8/8/8/8/4K3 w - - 0 1",
      "3r3k/P1P5/8/8/8/8/P7/4K3 w - - 0 1",  // after two quiet pawn moves
      "4k3/8/8/8/8/8/p1p5/1N2K3 b - - 0 1",
      // Two pawns that may take en passant.
      "4k3/8/8/2PpP3/8/8/8/4K3 w - d6 0 1",
      // Middle games with many equal captures.
      "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
      "rnbqkbnr/ppp2ppp/8/3pp3/3PP3/8/PPP2PPP/RNBQKBNR w KQkq - 0 3",
      "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",
  };
  for (const char* fen : fens) {
    for (int depth = 1; depth <= 3; ++depth) {
      // No history; some; and history above every capture score, which no quiet
      // move may be listed after.
      for (int32_t top : {0, 50, 2000000}) {
        Outcome late = run(fen, depth, true, top);
        Outcome reference = run(fen, depth, false, top);
        EXPECT_EQ(late, reference) << fen << " depth " << depth << " history up to " << top;
        EXPECT_GT(late.ab, 0);
      }
    }
  }
}
