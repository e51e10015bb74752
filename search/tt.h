// Direct-mapped transposition table of quiescence results at the search's leaves.
#pragma once

#include <cstdint>

namespace search {

struct TTEntry {
  uint64_t key;
  int32_t value;  // for the side to move in that position
  int16_t stamp;  // history_count when stored (+1 for a leaf reached unmade)
  int8_t bound;   // TT_EXACT, TT_UPPER or TT_LOWER
  int8_t unused;
};
static_assert(sizeof(TTEntry) == 16, "four entries to a cache line");

constexpr int TT_EXACT = 0;
constexpr int TT_UPPER = 1;
constexpr int TT_LOWER = 2;
constexpr int TT_MISS = -900000000;
constexpr int TT_DEFAULT_MEGABYTES = 4;

// n mod d for a fixed divisor d > 0 by multiplications: M = ceil(2^128 / d) held
// in 128 bits makes ((M * n) mod 2^128) * d / 2^128 exactly n mod d for every
// 64-bit n (Lemire, Kaser and Kurz, "Faster remainder by direct computation").
class FastModulo {
 public:
  explicit FastModulo(uint64_t divisor = 1)
      : m_(~static_cast<unsigned __int128>(0) / divisor + 1), divisor_(divisor) {}
  uint64_t operator()(uint64_t n) const {
    unsigned __int128 low = m_ * n;
    unsigned __int128 top = static_cast<unsigned __int128>(static_cast<uint64_t>(low >> 64)) * divisor_;
    unsigned __int128 bottom = static_cast<unsigned __int128>(static_cast<uint64_t>(low)) * divisor_;
    return static_cast<uint64_t>((top + (bottom >> 64)) >> 64);
  }

 private:
  unsigned __int128 m_;
  uint64_t divisor_;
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
inline void tt_prefetch(const TTEntry* slot) { __builtin_prefetch(slot); }
int tt_probe_slot(const TTEntry* slot, uint64_t key, int stamp, int alpha, int beta);
void tt_store_slot(TTEntry* slot, uint64_t key, int stamp, int value, int bound);
void tt_print_stats();
void tt_clear_stats();
void tt_print_occupancy();

}  // namespace search
