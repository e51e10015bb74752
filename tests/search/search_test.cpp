// Search: mates, draws, move selection, the ply bound and abandoning a search.
#include "search/search.h"

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "board/coord.h"
#include "board/gameend.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"
#include "board/zobrist.h"
#include "search/driver.h"
#include "search/limits.h"
#include "search/tt.h"
#include "support/engine_fixture.h"

using namespace board;
using namespace search;
using testing_support::capture_stdout;
using testing_support::set_position;

namespace {

struct Line {
  int depth = 0, score = 0;
  std::vector<std::string> pv;
};

// Keeps what the driver reports, iteration by iteration.
class Recorder : public SearchObserver {
 public:
  std::vector<Line> lines;
  void iteration_done(const Iteration& it) override {
    Line l{it.depth, it.score, {}};
    for (int j = 0; j < it.pv_length; ++j) l.pv.push_back(move_to_text(it.pv[j]));
    lines.push_back(l);
  }
};

SearchResult last_result;

// Runs the driver to the depth, within the limits, and returns its iterations.
std::vector<Line> think(int depth, SearchLimits limits = SearchLimits{}) {
  limits.depth = depth;
  Recorder recorder;
  last_result = choose_move(limits, recorder);
  return recorder.lines;
}

bool play(const std::string& text) {
  Move m = find_coordinate_move(text);
  return m != 0 && make_move(m) != 0;
}

struct MateCase {
  const char* fen;
  int plies;  // the mate lands on this ply
};

}  // namespace

class SearchTest : public testing_support::EngineTest {
 protected:
  void TearDown() override { set_clock(nullptr); }
};

// The variation ends one move short of the mate when the mated node is a leaf of the
// iteration; playing it and letting the engine find the last move must mate.
TEST_F(SearchTest, FindsMatesWithTheirDistance) {
  const MateCase cases[] = {
      {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 1},
      {"7k/8/5K2/8/8/8/8/6R1 w - - 0 1", 3},
      {"2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1", 3},
      {"r3q1kr/ppp5/3p2pQ/8/3PP1b1/5R2/PPP3P1/5RK1 w - - 0 1", 5},
      {"4r1k1/5bpp/2p5/3pr3/8/1B3pPq/PPR2P2/2R2QK1 b - - 0 1", 5},
  };
  for (const MateCase& c : cases) {
    set_position(c.fen);
    auto lines = think(c.plies + 1);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().score, MATE_VALUE - c.plies) << c.fen;
    for (const std::string& m : lines.back().pv) ASSERT_TRUE(play(m)) << c.fen << " " << m;
    if (static_cast<int>(lines.back().pv.size()) < c.plies) {
      auto last = think(1);
      ASSERT_FALSE(last.empty());
      ASSERT_TRUE(play(last.back().pv.at(0)));
    }
    GameResult result = game_result();
    EXPECT_TRUE(result == GameResult::WhiteMates || result == GameResult::BlackMates) << c.fen;
  }
}

TEST_F(SearchTest, CheckmatedRootScoresMinusMate) {
  set_position("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1");
  PvTable[0][0] = 0;
  search_ply = 0;
  EXPECT_EQ(search::search(2, -ROOT_BOUND, ROOT_BOUND), -MATE_VALUE);
  EXPECT_EQ(pv_end[0], 0);
}

TEST_F(SearchTest, StalemateScoresZero) {
  set_position("7k/5Q2/5K2/8/8/8/8/8 b - - 0 1");
  search_ply = 0;
  EXPECT_EQ(search::search(3, -ROOT_BOUND, ROOT_BOUND), 0);
  auto lines = think(2);
  EXPECT_EQ(last_result.move, 0u);
}

TEST_F(SearchTest, RepetitionBelowTheRootIsADraw) {
  // White is a queen down, so only the repetition rule can make the score 0.
  set_position("4k3/8/8/8/8/8/q7/4K1N1 w - - 10 40");
  for (const char* m : {"g1f3", "e8d8", "f3g1", "d8e8"}) ASSERT_TRUE(play(m));
  std::memset(pv_end, 0, sizeof pv_end);
  search_ply = 0;
  EXPECT_EQ(search::search(2, -ROOT_BOUND, ROOT_BOUND), 0) << "the side behind heads for the repetition";
  search_ply = 1;
  EXPECT_EQ(search::search(2, -ROOT_BOUND, ROOT_BOUND), 0);
  EXPECT_LT(search::search(0, -ROOT_BOUND, ROOT_BOUND), -500) << "a leaf is evaluated";
  search_ply = 0;
}

TEST_F(SearchTest, FiftyMoveCounterEndsTheSearchWithoutACutoff) {
  set_position("4k3/8/8/8/8/8/8/R3K3 w - - 100 80");
  search_ply = 0;
  EXPECT_EQ(search::search(2, -ROOT_BOUND, ROOT_BOUND), 0);
  EXPECT_EQ(search::search(2, -ROOT_BOUND, -500), -500) << "a beta cut-off still returns beta";
}

TEST_F(SearchTest, PickMoveSelection) {
  search_ply = 0;
  ply_begin[0] = 0;
  ply_end[0] = 4;
  const int scores[4] = {3, 9, 9, 1};
  for (int i = 0; i < 4; ++i) move_stack[i] = {static_cast<Move>(i + 1), scores[i]};
  EXPECT_EQ(pick_move(0), 1) << "ties go to the entry nearest the index";
  EXPECT_EQ(move_stack[0].move, 2u);
  EXPECT_EQ(move_stack[1].move, 1u);
  for (int i = 0; i < 4; ++i) move_stack[i] = {static_cast<Move>(i + 1), PICK_FLOOR};
  EXPECT_EQ(pick_move(0), 0);
  EXPECT_EQ(pick_move(4), 4);
}

TEST_F(SearchTest, BoostPvMoveMarksOnlyAPresentMove) {
  generate_moves(0);
  std::vector<MoveEntry> before(move_stack + ply_begin[0], move_stack + ply_end[0]);
  PvTable[0][0] = 12345;  // not among the moves
  on_pv_path = 1;
  boost_pv_move();
  EXPECT_EQ(on_pv_path, 0);
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(move_stack[i].score, before[i].score);
  PvTable[0][0] = move_stack[9].move;
  boost_pv_move();
  EXPECT_EQ(on_pv_path, 1);
  EXPECT_EQ(move_stack[9].score, before[9].score + PV_MOVE_BONUS);
}

TEST_F(SearchTest, LeafHitAnswersWithoutQuiescence) {
  search_ply = 0;
  tt_store(0, position.history_count, 77, TT_EXACT);
  q_nodes = 0;
  EXPECT_EQ(search::search(0, -100, 100), 77);
  EXPECT_EQ(q_nodes, 0);
}

TEST_F(SearchTest, QuiescenceDepthZeroIsTheRawEvaluation) {
  set_position("4k3/8/8/8/8/8/8/Q3K3 w - - 0 1");
  search_ply = 0;
  int raw = quiescence_search(-ROOT_BOUND, ROOT_BOUND, 0);
  EXPECT_GT(raw, 100);
  EXPECT_EQ(quiescence_search(-10, 10, 0), raw) << "no window applied at qdepth 0";
  EXPECT_EQ(quiescence_search(-10, 10, 1), 10);
}

// Nodes at the last plies the per-ply arrays hold are resolved as leaves, never overrun.
TEST_F(SearchTest, PlyBoundTurnsDeepNodesIntoLeaves) {
  set_position("r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR w KQkq - 0 1");
  HashKey key = position.position_key;
  for (int start : {24, 28, 30, 31}) {
    search_ply = start;
    max_q_ply = 0;
    search::search(4, -ROOT_BOUND, ROOT_BOUND);
    EXPECT_EQ(search_ply, start);
    EXPECT_EQ(position.position_key, key);
    EXPECT_LT(max_q_ply, MAX_PLY);
  }
  search_ply = 0;
}

// A spent limit abandons the running iteration: every move is taken back and the
// last completed iteration's move (or a better fully searched one) stays.
TEST_F(SearchTest, NodeLimitAbandonsTheSearchCleanly) {
  set_benchmark_position();
  HashKey key = position.position_key;
  int count = position.history_count;
  SearchLimits limits;
  limits.use_nodes = true;
  limits.nodes = 300000;
  auto lines = think(20, limits);
  ASSERT_FALSE(lines.empty());
  EXPECT_LT(lines.size(), 20u);
  EXPECT_EQ(nodes_polled(), 300000u) << "every node is counted once, and the search ends at the limit";
  EXPECT_EQ(search_ply, 0);
  EXPECT_EQ(position.history_count, count);
  EXPECT_EQ(position.position_key, key);
  EXPECT_NE(last_result.move, 0u);
  EXPECT_EQ(try_move(last_result.move), 1);
}

TEST_F(SearchTest, TimeLimitAbandonsTheSearch) {
  set_benchmark_position();
  SearchLimits limits;
  limits.use_time = true;
  limits.hard_ms = 200;
  limits.soft_ms = 200;
  auto lines = think(30, limits);
  ASSERT_FALSE(lines.empty());
  EXPECT_LT(lines.size(), 30u);
  EXPECT_EQ(search_ply, 0);
  EXPECT_EQ(try_move(last_result.move), 1);
}

TEST_F(SearchTest, SameInputSameOutput) {
  set_benchmark_position();
  tt_clear();
  auto first = think(4);
  tt_clear();
  auto second = think(4);
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].score, second[i].score);
    EXPECT_EQ(first[i].pv, second[i].pv);
  }
}

// The move played after an abandoned search is the last completed iteration's.
// Abandoned nodes return 0, which would beat any negative alpha, so only the
// abort test after each recursive call keeps them out of the variation: here
// the side to move is a queen down, and every move would otherwise look better.
TEST_F(SearchTest, AbandonedSearchPlaysTheLastCompletedIterationsMove) {
  const char* fens[] = {"4k3/8/8/8/8/8/q7/4K1N1 w - - 0 40",
                        "r1b1k2r/ppp2ppp/2n5/8/1b6/2N5/PPP2PPP/R1B1KB1R w KQkq - 0 9"};
  for (const char* fen : fens) {
    set_position(fen);
    tt_clear();
    auto full = think(4);
    ASSERT_EQ(full.size(), 4u);
    ASSERT_LT(full[2].score, 0) << fen << ": the test needs a side that is behind";
    // Nodes of iterations 1..3 and half of iteration 4: the search stops inside 4.
    class Counter : public SearchObserver {
     public:
      uint64_t nodes[5] = {};
      void iteration_done(const Iteration& it) override { nodes[it.depth] = it.ab_nodes + it.q_nodes; }
    } counter;
    set_position(fen);
    tt_clear();
    SearchLimits unlimited;
    unlimited.depth = 4;
    choose_move(unlimited, counter);
    SearchLimits limits;
    limits.use_nodes = true;
    limits.nodes = counter.nodes[1] + counter.nodes[2] + counter.nodes[3] + counter.nodes[4] / 2;
    set_position(fen);
    tt_clear();
    auto cut = think(4, limits);
    ASSERT_EQ(cut.size(), 3u) << fen << ": abandoned inside the fourth iteration";
    EXPECT_EQ(move_to_text(last_result.move), full[2].pv.at(0)) << fen;
    EXPECT_EQ(position.position_key, compute_key());
  }
}

namespace {
// A clock that advances one millisecond every hundred nodes, so time is exact.
uint32_t node_clock() { return static_cast<uint32_t>(nodes_polled() / 100); }
}  // namespace

// The clock is read every CLOCK_POLL_NODES nodes: the search stops at the first
// reading past the limit, not earlier and not much later.
TEST_F(SearchTest, ClockIsPolledOftenEnoughToStopInTime) {
  set_clock(node_clock);
  set_benchmark_position();
  tt_clear();
  SearchLimits limits;
  limits.use_time = true;
  limits.hard_ms = 50;  // 5,000 nodes
  limits.soft_ms = 50;
  auto lines = think(20, limits);
  ASSERT_FALSE(lines.empty());
  EXPECT_LT(lines.size(), 20u);
  EXPECT_GE(nodes_polled(), 5000u);
  EXPECT_LT(nodes_polled(), 5000u + CLOCK_POLL_NODES);
  EXPECT_EQ(nodes_polled() % CLOCK_POLL_NODES, 0u) << "stopped at a clock reading";
  EXPECT_EQ(try_move(last_result.move), 1);
}

TEST_F(SearchTest, SoftLimitStartsNoNewIteration) {
  set_clock(node_clock);
  set_benchmark_position();
  tt_clear();
  SearchLimits limits;
  limits.use_time = true;
  limits.hard_ms = 1000000;
  limits.soft_ms = 0;  // spent from the start: the first iteration is the last
  auto lines = think(20, limits);
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_EQ(move_to_text(last_result.move), lines.at(0).pv.at(0));
}

// With the history all but full, make_move refuses the moves that would overrun it;
// the search must then treat them as not played, never take back what it did not make.
TEST_F(SearchTest, AlmostFullHistoryLeavesThePositionWhole) {
  for (int room : {1, 2, 3, 6}) {
    set_benchmark_position();
    position.history_count = HISTORY_SIZE - room;
    position.history_floor = position.history_count;
    HashKey key = position.position_key;
    think(3);
    EXPECT_EQ(search_ply, 0) << room;
    EXPECT_EQ(position.history_count, HISTORY_SIZE - room) << room;
    EXPECT_EQ(position.position_key, key) << room;
    EXPECT_TRUE(derived_state_consistent()) << room;
  }
  new_game();
}
