// The time manager: fixed depth, fixed move time and running clocks as search
// limits, and the driver under those limits.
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

using TimeControlTest = testing_support::EngineTest;

int count_lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

uint32_t fake_now = 0;
uint32_t fake_clock() { return fake_now; }

}  // namespace

TEST(TimeManager, DepthBelowOneIsTakenAsOne) {
  for (int depth : {INT_MIN, -5, 0, 1}) EXPECT_EQ(depth_limits(depth).depth, 1) << depth;
  EXPECT_EQ(depth_limits(4).depth, 4);
  EXPECT_EQ(depth_limits(INT_MAX).depth, UNLIMITED_DEPTH);
  EXPECT_EQ(depth_limits(4).hard_ms, DEPTH_CEILING_MS);
}

TEST(TimeManager, MoveTimeIsUsedNearlyInFullAndNeverExceeded) {
  for (int ms : {0, 1, 50, 100, 999, 1000, 2000, 10000, 1000000, INT_MAX, -1000, INT_MIN}) {
    search::SearchLimits l = move_time_limits(ms);
    EXPECT_TRUE(l.use_time) << ms;
    EXPECT_FALSE(l.forecast) << ms;
    EXPECT_EQ(l.soft_ms, l.hard_ms) << ms;
    if (ms <= 0) {
      EXPECT_EQ(l.hard_ms, 0u) << ms;
    } else {
      EXPECT_LT(l.hard_ms, static_cast<uint32_t>(ms)) << ms;
    }
    if (ms >= 1000) {
      EXPECT_GE(l.hard_ms, static_cast<uint32_t>(ms) * 4 / 5) << ms;
    }
  }
  EXPECT_EQ(move_time_limits(2000).hard_ms, 1740u);
}

TEST(TimeManager, ClockLimitsKeepAReserveAndATenthAtMost) {
  for (int remaining : {0, 10, 100, 500, 1000, 5000, 60000, 600000, 3600000, INT_MAX, -100, INT_MIN})
    for (int increment : {0, 100, 2000, INT_MAX})
      for (int to_go : {0, 1, 5, 40, 1000, -3})
        for (int played : {0, 10, 60}) {
          search::SearchLimits l = clock_limits({remaining, increment, to_go}, played);
          std::string what = std::to_string(remaining) + " " + std::to_string(increment) + " " +
                             std::to_string(to_go) + " " + std::to_string(played);
          EXPECT_TRUE(l.use_time) << what;
          EXPECT_TRUE(l.forecast) << what;
          EXPECT_LE(l.soft_ms, l.hard_ms) << what;
          uint32_t left = remaining > 0 ? static_cast<uint32_t>(remaining) : 0;
          EXPECT_LE(l.hard_ms, left / REMAINING_SHARE) << what;
        }
}

TEST(TimeManager, ClockLimitsFitTheTimeControl) {
  // 40 moves in a minute, a full clock: a few seconds at most for the first move.
  search::SearchLimits first = clock_limits({60000, 0, 40}, 0);
  EXPECT_GE(first.soft_ms, 1000u);
  EXPECT_LE(first.hard_ms, 6000u);
  // Early moves get more than later ones with the same clock and moves to go.
  EXPECT_GT(first.soft_ms, clock_limits({60000, 0, 40}, 30).soft_ms);
  // More time on the clock, more time for the move; an increment adds to it.
  EXPECT_GT(clock_limits({3600000, 0, 0}, 30).soft_ms, 60000u);
  EXPECT_GT(clock_limits({3600000, 0, 0}, 30).soft_ms, clock_limits({600000, 0, 0}, 30).soft_ms);
  EXPECT_GT(clock_limits({60000, 1000, 0}, 30).soft_ms, clock_limits({60000, 0, 0}, 30).soft_ms);
  // The last move before the clock is refilled still leaves most of the clock.
  EXPECT_LE(clock_limits({10000, 0, 1}, 39).hard_ms, 1000u);
}

// The clock is read by hand: the search starts no iteration it would likely not
// finish, and the soft limit ends it after the iteration that passes it.
TEST(TimeManager, NoIterationIsBegunThatCannotFinish) {
  search::set_clock(fake_clock);
  search::SearchLimits l;
  l.use_time = true;
  l.forecast = true;
  l.hard_ms = 1000;
  l.soft_ms = 900;
  fake_now = 5000;
  search::start_limits(l);
  fake_now = 5100;  // 100 ms iteration: 100 + 400 fits in 1000
  EXPECT_FALSE(search::iteration_should_stop());
  fake_now = 5300;  // 200 ms iteration: 300 + 800 does not
  EXPECT_TRUE(search::iteration_should_stop());
  l.forecast = false;
  search::start_limits(l);
  fake_now = 5500;
  EXPECT_FALSE(search::iteration_should_stop());
  fake_now = 6200;
  EXPECT_TRUE(search::iteration_should_stop());
  search::set_clock(nullptr);
}

namespace {
int interrupt_calls = 0;
bool interrupt_at_once() {
  ++interrupt_calls;
  return true;
}
}  // namespace

// An interrupt ends the search, but never before the first iteration has given a move.
TEST_F(TimeControlTest, InterruptEndsTheSearchAfterTheFirstIteration) {
  testing_support::set_position("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
  search::SearchLimits l;
  l.depth = 8;
  l.interrupt = interrupt_at_once;
  search::ThinkingReport report;
  search::SearchResult result;
  interrupt_calls = 0;
  std::string out = testing_support::capture_stdout([&] { result = search::choose_move(l, report); });
  EXPECT_EQ(interrupt_calls, 1);
  EXPECT_EQ(out.rfind("1 ", 0), 0u) << out;
  EXPECT_LE(count_lines(out), 2) << out;
  EXPECT_NE(result.move, 0u);
  EXPECT_EQ(search::search_ply, 0);
}

// st 0 still plays: the first iteration always completes, and the spent clock
// stops the search right after it.
TEST_F(TimeControlTest, ZeroMoveTimePlaysTheFirstIterationsMove) {
  testing_support::set_position("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
  search::ThinkingReport report;
  search::SearchResult result;
  std::string out =
      testing_support::capture_stdout([&] { result = search::choose_move(move_time_limits(0), report); });
  EXPECT_EQ(count_lines(out), 1) << out;
  EXPECT_EQ(out.rfind("1 ", 0), 0u) << out;
  EXPECT_NE(result.move, 0u);
  EXPECT_EQ(search::search_ply, 0);
}

// With no move to search each iteration is instant, so only the iteration
// records can stop a move-time search before its clock does.
TEST_F(TimeControlTest, MoveTimeIterationsStopAtTheRecords) {
  testing_support::set_position("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");  // Black is stalemated
  search::ThinkingReport report;
  search::SearchResult result;
  std::string out =
      testing_support::capture_stdout([&] { result = search::choose_move(move_time_limits(2000), report); });
  EXPECT_EQ(count_lines(out), search::MAX_ITERATIONS) << out;
  EXPECT_EQ(result.move, 0u);
}
