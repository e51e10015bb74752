// Time control: st, sd and time as depth limits and clock limits, and the
// driver under those limits.
#include "protocol/timecontrol.h"

#include <climits>
#include <string>

#include "board/position.h"
#include "search/driver.h"
#include "search/limits.h"
#include "search/search.h"
#include "support/engine_fixture.h"

using namespace protocol;

namespace {

// Leaves the driver's settings as the console has them at start.
class TimeControlTest : public testing_support::EngineTest {
 protected:
  void TearDown() override { time_control = TimeControl{}; }
};

int count_lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

}  // namespace

TEST_F(TimeControlTest, RemainingTimeDepthBands) {
  struct Case {
    int centiseconds, budget_ms, depth;
  };
  const Case cases[] = {
      {6000, 60000, 6}, {5999, 59990, 5},      {5000, 50000, 5},      {1000, 10000, 5},
      {999, 9990, 4},   {300, 3000, 4},        {299, 2990, 3},        {0, 0, 3},
      {-40, -400, 3},   {INT_MAX, INT_MAX, 6}, {INT_MIN, INT_MIN, 3},
  };
  for (const Case& c : cases) {
    set_remaining_time(c.centiseconds);
    EXPECT_EQ(time_control.budget_ms, c.budget_ms) << c.centiseconds;
    EXPECT_EQ(time_control.depth, c.depth) << c.centiseconds;
    EXPECT_EQ(time_control.rule, ClockRule::Remaining);
  }
}

TEST_F(TimeControlTest, MoveTimeAndDepthCommands) {
  set_move_time(1);
  EXPECT_EQ(time_control.budget_ms, 1000);
  EXPECT_EQ(time_control.depth, MOVE_TIME_DEPTH);
  EXPECT_EQ(time_control.rule, ClockRule::MoveTime);
  set_move_time(3000000);  // seconds beyond the millisecond range saturate
  EXPECT_EQ(time_control.budget_ms, INT_MAX);
  set_move_time(-3000000);
  EXPECT_EQ(time_control.budget_ms, INT_MIN);

  set_search_depth(4);
  EXPECT_EQ(time_control.depth, 4);
  EXPECT_EQ(time_control.budget_ms, 1000000);
  EXPECT_EQ(time_control.rule, ClockRule::Depth);
}

TEST_F(TimeControlTest, LimitsNeverOverrunTheBudget) {
  const int budgets[] = {0, 1, 50, 99, 100, 1000, 5000, 60000, 1000000, INT_MAX};
  for (int budget : budgets) {
    search::SearchLimits st = limits_for(ClockRule::MoveTime, budget, 6);
    search::SearchLimits clock = limits_for(ClockRule::Remaining, budget, 6);
    search::SearchLimits depth = limits_for(ClockRule::Depth, budget, 6);
    for (const search::SearchLimits& l : {st, clock, depth}) {
      EXPECT_TRUE(l.use_time) << budget;
      EXPECT_FALSE(l.use_nodes) << budget;
      EXPECT_LE(l.soft_ms, l.hard_ms) << budget;
      EXPECT_LE(l.hard_ms, static_cast<uint32_t>(budget)) << budget;
    }
    // st leaves time to send the move; a clock is never spent by a tenth or more.
    if (budget > 0) {
      EXPECT_LT(st.hard_ms, static_cast<uint32_t>(budget)) << budget;
    }
    EXPECT_LE(clock.hard_ms, static_cast<uint32_t>(budget) / 10) << budget;
    EXPECT_EQ(depth.hard_ms, static_cast<uint32_t>(budget)) << budget;
  }
  EXPECT_GE(limits_for(ClockRule::MoveTime, 1000, 6).hard_ms, 800u);  // st 1 still thinks most of its second
  EXPECT_EQ(limits_for(ClockRule::Remaining, 60000, 6).hard_ms, 6000u);
}

TEST_F(TimeControlTest, SpentBudgetsAllowNothingBeyondTheFirstIteration) {
  for (int budget : {0, -1000, INT_MIN}) {
    for (ClockRule rule : {ClockRule::MoveTime, ClockRule::Remaining, ClockRule::Depth}) {
      search::SearchLimits l = limits_for(rule, budget, 6);
      EXPECT_EQ(l.hard_ms, 0u);
      EXPECT_EQ(l.soft_ms, 0u);
    }
  }
}

// st 0 still plays: the first iteration always completes, and the spent clock
// stops the search right after it.
TEST_F(TimeControlTest, ZeroMoveTimePlaysTheFirstIterationsMove) {
  testing_support::set_position("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
  set_move_time(0);
  search::ThinkingReport report;
  search::SearchResult result;
  std::string out =
      testing_support::capture_stdout([&] { result = search::choose_move(move_limits(), report); });
  EXPECT_EQ(count_lines(out), 1) << out;
  EXPECT_EQ(out.rfind("1 ", 0), 0u) << out;
  EXPECT_NE(result.move, 0u);
  EXPECT_EQ(search::search_ply, 0);
}

// With no move to search each iteration is instant, so only the iteration
// records can stop a move-time search before its clock does.
TEST_F(TimeControlTest, MoveTimeIterationsStopAtTheRecords) {
  testing_support::set_position("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");  // Black is stalemated
  set_move_time(2);
  search::ThinkingReport report;
  search::SearchResult result;
  std::string out =
      testing_support::capture_stdout([&] { result = search::choose_move(move_limits(), report); });
  EXPECT_EQ(count_lines(out), search::MAX_ITERATIONS) << out;
  EXPECT_EQ(result.move, 0u);
}
