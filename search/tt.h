// Direct-mapped transposition table of quiescence results at the search's leaves.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>

namespace search {

// Twelve bytes: a smaller table misses the caches less. Of the key only its tag
// is kept (tt_tag), which with the slot tells the key exactly.
struct TTEntry {
  uint32_t tag_and_stamp[2];  // the tag in bits 0-49, the stamp above it
  uint32_t value_and_bound;   // the value (for the side to move) times 4, plus the bound
};
static_assert(sizeof(TTEntry) == 12, "entries packed without padding");

constexpr int TT_EXACT = 0;
constexpr int TT_UPPER = 1;
constexpr int TT_LOWER = 2;
constexpr int TT_MISS = -900000000;
constexpr int TT_DEFAULT_MEGABYTES = 4;
// What an entry holds: a stamp is a history count (+1), a value lies well within
// any score's reach.
constexpr int TT_STAMP_LIMIT = 1 << 14;
constexpr int TT_VALUE_LIMIT = 1 << 29;

// n mod d for a fixed divisor d > 0, by one multiplication for the quotient and
// one to take it off: q = floor(n / d) is the high word of m * n, corrected by
// two shifts, for the m and shifts worked out from d (Granlund and Montgomery,
// "Division by invariant integers using multiplication", their round-up method).
class FastModulo {
 public:
  explicit FastModulo(uint64_t divisor = 1) : divisor_(divisor) {
    int l = divisor > 1 ? 64 - __builtin_clzll(divisor - 1) : 0;  // ceil(log2 d)
    // 2^l - d, exact also for l = 64, where 2^l itself does not fit.
    uint64_t excess = static_cast<uint64_t>((static_cast<unsigned __int128>(1) << l) - divisor);
    m_ = static_cast<uint64_t>((static_cast<unsigned __int128>(excess) << 64) / divisor) + 1;
    shift1_ = divisor > 1 ? 1 : 0;  // d = 1: m = 1, and q = n unshifted
    shift2_ = l > 1 ? l - 1 : 0;
  }
  uint64_t operator()(uint64_t n) const {
    uint64_t t = static_cast<uint64_t>((static_cast<unsigned __int128>(m_) * n) >> 64);
    uint64_t q = (t + ((n - t) >> shift1_)) >> shift2_;
    return n - q * divisor_;
  }

 private:
  uint64_t m_;
  uint64_t divisor_;
  int shift1_, shift2_;
};

extern int tt_entries;
extern int tt_megabytes;  // the size the table was asked for
extern int tt_peeks, tt_hits, tt_misses;

// Entries for a size in megabytes of 1,000,000 bytes; 0 when the size gives none
// or the arithmetic would overflow.
int tt_entries_for(int megabytes);
// Returns false (after printing the failure line) when memory cannot be had.
bool tt_allocate(int megabytes);
// As tt_allocate, but a size below 1 MB is reported and replaced by the default.
bool tt_init(int megabytes);
// A new size for a running engine, cleared: false, with the old table kept as it
// was, when the size gives no entries or the memory cannot be had. Prints nothing.
bool tt_resize(int megabytes);
// The largest size tt_resize grants from now on (a fuzzer keeps its memory small).
void tt_cap_resize(int megabytes);
void tt_release();
void tt_clear();
void tt_store(int move, int stamp, int value, int bound);
int tt_probe(int stamp, int alpha, int beta);
// The same for a position the search reaches without making the move that leads
// there, through the slot of its key (nullptr without a table): worked out once
// for the early load, the probe and the store that may follow.
TTEntry* tt_slot(uint64_t key);
// An entry may straddle two cache lines: both are asked for.
inline void tt_prefetch(const TTEntry* slot) {
  __builtin_prefetch(slot);
  __builtin_prefetch(reinterpret_cast<const char*>(slot) + sizeof(TTEntry) - 1);
}

// An entry keeps the key's tag: key >> tt_tag_shift, plus one unless the key is
// 0, where 2^tt_tag_shift <= tt_entries. Two keys of one slot differ by a
// multiple of tt_entries, so their shifted values differ, and the tag with the
// slot gives the key back. A key of 0 has tag 0, as has an entry of zero bytes:
// such an entry reads as a key of 0 stored with stamp 0, value 0 and an exact
// bound. At least 41,666 entries make the tag at most 2^49: 50 bits.
extern int tt_tag_shift;
constexpr int TT_TAG_BITS = 50;
constexpr uint64_t TT_TAG_MASK = (uint64_t{1} << TT_TAG_BITS) - 1;

inline uint64_t tt_tag(uint64_t key) { return (key >> tt_tag_shift) + (key != 0); }

inline uint64_t tt_tag_and_stamp(const TTEntry& e) {
  uint64_t word;
  std::memcpy(&word, e.tag_and_stamp, sizeof word);
  return word;
}

// The probe and the store are defined here to be inlined into the search's leaves.
inline int tt_probe_slot(const TTEntry* slot, uint64_t key, int stamp, int alpha, int beta) {
  ++tt_peeks;
  if (slot != nullptr) {
    uint64_t word = tt_tag_and_stamp(*slot);
    if ((word & TT_TAG_MASK) == tt_tag(key) && static_cast<int>(word >> TT_TAG_BITS) >= stamp) {
      int value = static_cast<int32_t>(slot->value_and_bound) >> 2;
      int bound = static_cast<int>(slot->value_and_bound & 3);
      if (bound == TT_EXACT) return ++tt_hits, value;
      if (bound == TT_UPPER && value <= alpha) return ++tt_hits, alpha;
      if (bound == TT_LOWER && value >= beta) return ++tt_hits, beta;
    }
  }
  ++tt_misses;
  return TT_MISS;
}

inline void tt_store_slot(TTEntry* slot, uint64_t key, int stamp, int value, int bound) {
  assert(stamp >= 0 && stamp < TT_STAMP_LIMIT && value > -TT_VALUE_LIMIT && value < TT_VALUE_LIMIT);
  if (slot == nullptr) return;
  uint64_t word = tt_tag(key) | static_cast<uint64_t>(stamp & (TT_STAMP_LIMIT - 1)) << TT_TAG_BITS;
  std::memcpy(slot->tag_and_stamp, &word, sizeof word);
  slot->value_and_bound = static_cast<uint32_t>(value) << 2 | static_cast<uint32_t>(bound & 3);
}

void tt_print_stats();
void tt_clear_stats();
void tt_print_occupancy();

}  // namespace search
