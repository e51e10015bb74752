// Transposition table: allocation, probing with stamps and bounds, and diagnostics.
#include "search/tt.h"

#include <cassert>
#include <cstdio>

#include "board/position.h"
#include "platform/memory.h"

namespace search {

static_assert(board::HISTORY_SIZE + 1 < TT_STAMP_LIMIT, "a stamp is a history count, held in 14 bits");

int tt_entries = 0;
int tt_megabytes = 0;
int tt_tag_shift = 0;
int tt_peeks = 0, tt_hits = 0, tt_misses = 0;

namespace {

TTEntry* table = nullptr;
// The slot is the key modulo tt_entries; collisions decide what the search sees,
// so the remainder must be exact, only cheaper than a division.
FastModulo slot_of;

void set_slots(int entries) {
  assert(entries == 0 || entries >= 1 << 15);
  slot_of = FastModulo(entries > 0 ? static_cast<uint64_t>(entries) : 1);
  tt_tag_shift = entries > 0 ? 63 - __builtin_clzll(static_cast<uint64_t>(entries)) : 0;
}

}  // namespace

// The count is what 24 bytes an entry gave: it decides which keys share a slot,
// and so what the search sees, and it is printed. An entry now takes 12.
int tt_entries_for(int megabytes) {
  if (megabytes < 1) return 0;
  double entries = static_cast<double>(megabytes) * 1000000.0 * (1.0 / 24.0);
  if (entries >= 2147483647.0) return 0;
  return static_cast<int>(entries);
}

bool tt_allocate(int megabytes) {
  tt_megabytes = megabytes;
  tt_entries = tt_entries_for(tt_megabytes);
  set_slots(tt_entries);
  if (tt_entries > 0)
    table =
        static_cast<TTEntry*>(platform::allocate_large(static_cast<size_t>(tt_entries) * sizeof(TTEntry)));
  if (table == nullptr) {
    tt_entries = 0;
    std::printf("Transposition table memory allocation failed!!!\n");
    return false;
  }
  std::printf("Transposition table memory allocated.\n");
  std::printf("Table size: %d\tTable memory footprint: %d MB\n", tt_entries, tt_megabytes);
  return true;
}

bool tt_init(int megabytes) {
  if (megabytes < 1) {
    std::printf("Transposition table size of %d MB is below 1 MB - using %d MB.\n", megabytes,
                TT_DEFAULT_MEGABYTES);
    megabytes = TT_DEFAULT_MEGABYTES;
  }
  if (tt_allocate(megabytes)) return true;
  std::fflush(stdout);
  return false;
}

namespace {
int resize_cap_megabytes = 1 << 30;
}  // namespace

void tt_cap_resize(int megabytes) { resize_cap_megabytes = megabytes; }

bool tt_resize(int megabytes) {
  int entries = tt_entries_for(megabytes);
  if (entries == 0 || megabytes > resize_cap_megabytes) return false;
  // Clearing the table touches every page: a size beyond half the machine's memory
  // would be granted and then end the program when cleared.
  uint64_t physical = platform::physical_memory_bytes();
  if (physical != 0 && static_cast<uint64_t>(entries) * sizeof(TTEntry) > physical / 2) return false;
  auto* bigger =
      static_cast<TTEntry*>(platform::allocate_large(static_cast<size_t>(entries) * sizeof(TTEntry)));
  if (bigger == nullptr) return false;
  platform::release_large(table);
  table = bigger;
  tt_entries = entries;
  tt_megabytes = megabytes;
  set_slots(entries);
  tt_clear();
  return true;
}

void tt_release() {
  platform::release_large(table);
  table = nullptr;
  tt_entries = 0;
  std::printf("Transposition table memory freed.\n");
  std::fflush(stdout);
}

void tt_clear() {
  for (int i = 0; i < tt_entries; ++i) table[i] = TTEntry{};
}

// The move is not kept: nothing reads it.
void tt_store(int /*move*/, int stamp, int value, int bound) {
  uint64_t key = board::position.position_key;
  tt_store_slot(tt_slot(key), key, stamp, value, bound);
}

int tt_probe(int stamp, int alpha, int beta) {
  uint64_t key = board::position.position_key;
  return tt_probe_slot(tt_slot(key), key, stamp, alpha, beta);
}

TTEntry* tt_slot(uint64_t key) { return table != nullptr ? &table[slot_of(key)] : nullptr; }

void tt_print_stats() {
  std::printf("TTablePeeks: %d, TTableHits: %d, TTableMisses: %d\n", tt_peeks, tt_hits, tt_misses);
}

void tt_clear_stats() { tt_peeks = tt_hits = tt_misses = 0; }

void tt_print_occupancy() {
  int h = board::position.history_count;
  int lo = h - 20 < 0 ? 0 : h - 20;
  int hi = h + 20;
  int counts[40] = {};
  int total = 0;
  for (int j = lo; j < hi; ++j) {
    for (int i = 0; i < tt_entries; ++i) {
      uint64_t word = tt_tag_and_stamp(table[i]);
      if ((word & TT_TAG_MASK) != 0 && static_cast<int>(word >> TT_TAG_BITS) == j) {
        ++counts[j - lo];
        ++total;
      }
    }
  }
  for (int j = lo; j < hi; ++j) {
    std::printf("hply %3d: %10d     ", j, counts[j - lo]);
    if (j % 3 == 0) std::printf("\n");
  }
  std::printf("\nTotal entries: %d\tTable size: %d\tTable memory footprint: %d MB\n", total, tt_entries,
              tt_megabytes);
}

}  // namespace search
