// Transposition table: sizing, stamps, bounds, replacement and the diagnostics.
#include "search/tt.h"

#include <string>

#include "board/position.h"
#include "search/tt.h"
#include "support/engine_fixture.h"

using namespace search;
using testing_support::capture_stdout;
using testing_support::set_position;

class TTTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    tt_clear_stats();
  }
};

TEST_F(TTTest, Sizing) {
  EXPECT_EQ(tt_entries_for(4), 166666);
  EXPECT_EQ(tt_entries_for(24), 1000000);
  EXPECT_EQ(tt_entries_for(0), 0);
  EXPECT_EQ(tt_entries_for(-3), 0);
  EXPECT_EQ(tt_entries_for(100000000), 0) << "entry count would overflow";
  EXPECT_EQ(tt_entries, 166666);
}

TEST_F(TTTest, StampDecidesWhetherAnEntryServes) {
  tt_store(0, 10, 123, TT_EXACT);
  EXPECT_EQ(tt_probe(10, -100, 100), 123);
  EXPECT_EQ(tt_probe(9, -100, 100), 123);
  EXPECT_EQ(tt_probe(11, -100, 100), TT_MISS);
  EXPECT_EQ(tt_peeks, 3);
  EXPECT_EQ(tt_hits, 2);
  EXPECT_EQ(tt_misses, 1);
}

TEST_F(TTTest, EntryKeepsExtremeStampsAndValues) {
  // The largest stamp a leaf can have, values at the edges of what scores reach,
  // and the largest an entry holds.
  struct Case {
    int stamp, value, bound;
  } cases[] = {{board::HISTORY_SIZE + 1, -199999, TT_EXACT},
               {0, 199999, TT_EXACT},
               {4096, -10000, TT_LOWER},
               {1, TT_VALUE_LIMIT - 1, TT_EXACT},
               {2, -(TT_VALUE_LIMIT - 1), TT_EXACT}};
  for (const Case& c : cases) {
    tt_store(0, c.stamp, c.value, c.bound);
    int asked = c.bound == TT_LOWER ? c.value : 200000;
    EXPECT_EQ(tt_probe(c.stamp, -200000, asked), c.bound == TT_LOWER ? asked : c.value) << c.stamp;
    EXPECT_EQ(tt_probe(c.stamp + 1, -200000, 200000), TT_MISS) << c.stamp;
  }
}

TEST_F(TTTest, Bounds) {
  tt_store(0, 0, 50, TT_UPPER);
  EXPECT_EQ(tt_probe(0, 40, 100), TT_MISS);
  EXPECT_EQ(tt_probe(0, 60, 100), 60);
  tt_store(0, 0, 50, TT_LOWER);
  EXPECT_EQ(tt_probe(0, -100, 50), 50);
  EXPECT_EQ(tt_probe(0, -100, 51), TT_MISS);
  EXPECT_EQ(tt_hits, tt_peeks - tt_misses);
}

TEST_F(TTTest, SlotKeepsOnlyTheLaterOfTwoCongruentKeys) {
  board::HashKey first = board::position.position_key;
  tt_store(0, 0, 1, TT_EXACT);
  board::position.position_key = first + static_cast<board::HashKey>(tt_entries);
  tt_store(0, 0, 2, TT_EXACT);
  EXPECT_EQ(tt_probe(0, -100, 100), 2);
  board::position.position_key = first;
  EXPECT_EQ(tt_probe(0, -100, 100), TT_MISS);
}

// An entry keeps only part of its key; with the slot that part must still tell
// apart every two keys of the slot, the closest, the largest and a key of 0 among them.
TEST_F(TTTest, KeysSharingASlotAreToldApart) {
  const board::HashKey n = static_cast<board::HashKey>(tt_entries), top = ~board::HashKey{0};
  struct Case {
    board::HashKey stored, asked;
  } cases[] = {{12345, 12345 + n}, {n, 0}, {0, n}, {top, top - n}, {top - n, top}, {7, 7 + n * 104729}};
  for (const Case& c : cases) {
    tt_clear();
    board::position.position_key = c.stored;
    tt_store(0, 5, 42, TT_EXACT);
    EXPECT_EQ(tt_probe(5, -100, 100), 42) << c.stored;
    board::position.position_key = c.asked;
    EXPECT_EQ(tt_probe(5, -100, 100), TT_MISS) << c.stored << " asked as " << c.asked;
  }
  board::new_game();
  tt_clear();
}

// A cleared entry answers as it always has: as the key 0 stored with stamp 0 and
// the value 0, which no other key of its slot reads.
TEST_F(TTTest, ClearedEntryReadsAsKeyZero) {
  tt_clear();
  board::position.position_key = 0;
  EXPECT_EQ(tt_probe(0, -100, 100), 0);
  EXPECT_EQ(tt_probe(1, -100, 100), TT_MISS);
  for (board::HashKey other : {board::HashKey{5}, static_cast<board::HashKey>(tt_entries)}) {
    board::position.position_key = other;
    EXPECT_EQ(tt_probe(0, -100, 100), TT_MISS) << other;
  }
  board::new_game();
}

TEST_F(TTTest, ClearEmptiesTheTable) {
  tt_store(0, 0, 7, TT_EXACT);
  tt_clear();
  EXPECT_EQ(tt_probe(0, -100, 100), TT_MISS);
  board::new_game();
  tt_store(0, 0, 7, TT_EXACT);
  board::new_game();
  EXPECT_EQ(tt_probe(0, -100, 100), 7) << "a new board keeps the table";
}

TEST_F(TTTest, StatsLine) {
  std::string out = capture_stdout([] { tt_print_stats(); });
  EXPECT_EQ(out, "TTablePeeks: 0, TTableHits: 0, TTableMisses: 0\n");
}

TEST_F(TTTest, OccupancyWindowAtTheStart) {
  tt_store(0, 0, 1, TT_EXACT);
  std::string out = capture_stdout([] { tt_print_occupancy(); });
  std::string expected = "hply   0:          1     \n";
  for (int j = 1; j < 20; ++j) {
    char cell[64];
    std::snprintf(cell, sizeof cell, "hply %3d: %10d     ", j, 0);
    expected += cell;
    if (j % 3 == 0) expected += "\n";
  }
  expected += "\nTotal entries: 1\tTable size: 166666\tTable memory footprint: 4 MB\n";
  EXPECT_EQ(out, expected);
}

TEST_F(TTTest, OccupancyWindowAroundThirty) {
  board::position.history_count = 30;
  tt_store(0, 9, 1, TT_EXACT);  // outside the window 10..49
  board::position.position_key ^= 1;
  tt_store(0, 49, 1, TT_EXACT);
  std::string out = capture_stdout([] { tt_print_occupancy(); });
  EXPECT_EQ(out.find("hply   9"), std::string::npos);
  EXPECT_NE(out.find("hply  10:"), std::string::npos);
  EXPECT_NE(out.find("hply  49:          1"), std::string::npos);
  EXPECT_EQ(out.find("hply  50"), std::string::npos);
  EXPECT_NE(out.find("\nTotal entries: 1\t"), std::string::npos);
  board::new_game();
  tt_clear();
}

// A size from an interface that the machine cannot hold is refused and the table
// kept: granted on paper, it would end the program when cleared.
TEST_F(TTTest, ResizeBeyondTheMachineKeepsTheTable) {
  int entries = tt_entries;
  tt_store(0, 0, 9, TT_EXACT);
  EXPECT_FALSE(tt_resize(60000000));  // 60 TB
  EXPECT_FALSE(tt_resize(0));
  EXPECT_EQ(tt_entries, entries);
  EXPECT_EQ(tt_megabytes, 4);
  EXPECT_EQ(tt_probe(0, -100, 100), 9) << "the old table and its entries stay";
}

// After a resize the slot is the key modulo the new size: entries stored and found
// at keys spread over the whole range stay inside the smaller table.
TEST_F(TTTest, ResizedTableIndexesByItsNewSize) {
  ASSERT_TRUE(tt_resize(1));
  EXPECT_EQ(tt_entries, tt_entries_for(1));
  board::HashKey saved = board::position.position_key;
  for (uint64_t i = 1; i <= 64; ++i) {
    board::position.position_key = i * 0x9E3779B97F4A7C15ull;
    tt_store(0, 0, static_cast<int>(i), TT_EXACT);
    EXPECT_EQ(tt_probe(0, -1000, 1000), static_cast<int>(i));
  }
  board::position.position_key = saved;
  ASSERT_TRUE(tt_resize(4));
  EXPECT_EQ(tt_entries, 166666);
}
