// The opening book in memory: one block of records, probed by key with a random choice.
#pragma once

#include <cstdint>

#include "board/types.h"

namespace book {

// 16 bytes, the same in the file and in memory.
struct BookEntry {
  uint32_t key_low;
  uint32_t key_high;
  uint32_t move;
  uint32_t reserved;
};
static_assert(sizeof(BookEntry) == 16, "book records are 16 bytes");

extern BookEntry* book_entries;
extern int book_count;  // records the block was sized for

void alloc_book();
void free_book();
board::Move probe_book();

}  // namespace book
