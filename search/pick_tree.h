// A tournament over the scores of one slice of the move stack, giving each pick
// the entry pick_move would select there, without scanning the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "board/position.h"
#include "search/search.h"

namespace search {

// A node holds the winner of its subtree as score * 256 + (255 - offset): the
// larger holds the higher score and, between equal scores, the earlier entry, as
// a scan keeping the first maximum takes. A pick swaps two entries, so two walks
// to the root keep it true. Offsets are from the slice's first entry.
// The n leaves sit at n..2n-1 and node i joins 2i and 2i+1, whatever n: every
// leaf lies under the root, and keys are unique, so the root holds the largest
// without padding the leaves to a power of two.
class PickTree {
 public:
  static constexpr int MAX_ENTRIES = 64;

  // Entries [first, first + count) of the move stack, the slice of the ply in
  // play. A longer list than the tree holds is picked by pick_move itself.
  void build(int first, int count) {
    first_ = first;
    scan_ = count > MAX_ENTRIES;
    if (scan_) return;
    if (count < 1) {  // nothing will be picked; the root is still read
      leaves_ = 1;
      node_[1] = SPENT;
      return;
    }
    leaves_ = static_cast<unsigned>(count);
    int signs = 0;
    for (unsigned k = 0; k < leaves_; ++k) {
      int score = board::move_stack[first + k].score;
      signs |= score;
      node_[leaves_ + k] = key(score, static_cast<int>(k));
    }
    for (unsigned i = leaves_ - 1; i >= 1; --i) node_[i] = better(node_[2 * i], node_[2 * i + 1]);
    in_order_below_ = signs >= 0 ? key(0, 0) : SPENT;
  }

  // Puts the entry pick_move would select at `slot` (every entry before it
  // picked already) in its place; at least one entry must be left. Like the
  // scan, it keeps the entry at the slot when no score left lies above PICK_FLOOR.
  void pick(int slot) {
    if (scan_) {
      pick_move(slot);
      return;
    }
    // Where no score is below 0 and the best left is 0, every entry left scores 0
    // and stays where it stands: the rest of the list is taken in order (often the
    // quiet moves of a node that tries them all), and the tree is no longer kept.
    if (node_[1] <= in_order_below_) return;
    unsigned p = static_cast<unsigned>(slot - first_);
    unsigned j = node_[1] >> 8 > PICK_FLOOR ? 255 - static_cast<unsigned>(node_[1] & 255) : p;
    std::swap(board::move_stack[slot], board::move_stack[first_ + j]);
    replace(p, SPENT);
    if (j != p) replace(j, key(board::move_stack[first_ + j].score, static_cast<int>(j)));
  }

 private:
  static constexpr int64_t SPENT = INT64_MIN;
  static int64_t key(int score, int offset) { return static_cast<int64_t>(score) * 256 + (255 - offset); }
  static int64_t better(int64_t a, int64_t b) { return a > b ? a : b; }

  // Indices are unsigned: halving a signed one costs a sign correction at every
  // level, and a 32-bit one a widening before every address.
  void replace(unsigned offset, int64_t k) {
    std::size_t i = leaves_ + offset;
    node_[i] = k;
    for (; i > 1; i /= 2) {
      k = better(k, node_[i ^ 1]);
      node_[i / 2] = k;
    }
  }

  int64_t node_[2 * MAX_ENTRIES];
  // The largest root key at which the entries left stand in the order picked.
  int64_t in_order_below_ = SPENT;
  unsigned leaves_ = 1;
  int first_ = 0;
  bool scan_ = false;
};

}  // namespace search
