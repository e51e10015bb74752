// The tournament pick against pick_move: the same entries in the same order.
#include "search/pick_tree.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "search/search.h"

using namespace board;
using namespace search;

namespace {

// The slice [first, first + scores.size()) as every pick of one kind leaves it.
std::vector<MoveEntry> picked_order(int first, const std::vector<int>& scores, bool by_tree) {
  int count = static_cast<int>(scores.size());
  for (int k = 0; k < count; ++k) move_stack[first + k] = {static_cast<Move>(k + 1), scores[k]};
  search_ply = 0;
  ply_begin[0] = first;
  ply_end[0] = first + count;
  PickTree tree;
  if (by_tree) tree.build(first, count);
  for (int i = first; i < first + count; ++i) {
    if (by_tree) tree.pick(i);
    else pick_move(i);
  }
  return {move_stack + first, move_stack + first + count};
}

void expect_same_order(int first, const std::vector<int>& scores) {
  std::vector<MoveEntry> scanned = picked_order(first, scores, false);
  std::vector<MoveEntry> tree = picked_order(first, scores, true);
  ASSERT_EQ(scanned.size(), tree.size());
  for (size_t k = 0; k < scanned.size(); ++k) {
    EXPECT_EQ(tree[k].move, scanned[k].move) << "pick " << k << " of " << scanned.size();
    EXPECT_EQ(tree[k].score, scanned[k].score);
  }
}

}  // namespace

TEST(PickTree, WorkedListsPickAsTheScanDoes) {
  // Swaps carry a passed-over entry behind later equals, so ties are where an
  // order kept by score and first position alone would go wrong.
  const std::vector<std::vector<int>> lists = {
      {7},
      {1, 2},
      {2, 1},
      {3, 3, 3, 3, 3},
      {1, 1, 5, 1, 1},
      {1, 2, 1, 2, 1, 2, 1, 2},
      {0, 0, 9, 0, 9, 4, 4, 0},
      {100060, 5, 0, 0, 100032, 3, 10000000, 3, 1000005},
      // Nothing above the floor leaves the entry where it stands.
      {PICK_FLOOR, PICK_FLOOR - 1, 4, PICK_FLOOR, PICK_FLOOR - 7, 2},
      // Once the best left scores 0, the rest stands in order only if nothing is below 0.
      {3, 0, 0, 2, 0, 0},
      {3, 0, -1, 0, -2, 0, 0},
  };
  for (const auto& scores : lists) expect_same_order(0, scores);
}

TEST(PickTree, RandomListsOfEveryLengthPickAsTheScanDoes) {
  std::mt19937 rng(20261216);
  for (int count = 1; count <= PickTree::MAX_ENTRIES + 16; ++count) {  // beyond the tree, the scan
    // Scores from low to high; the last range has some below 0.
    for (auto [low, high] : {std::pair{0, 1}, {0, 4}, {0, 999}, {-2, 2}}) {
      std::uniform_int_distribution<int> score(low, high);
      std::vector<int> scores(count);
      for (int& s : scores) s = score(rng);
      expect_same_order(37, scores);  // a slice that starts inside the stack
    }
  }
}
