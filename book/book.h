// The opening book in memory: one block of records, probed by key with a random choice.
#pragma once

#include <cstdint>
#include <string>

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

// The book's answer for the position in play.
struct BookChoice {
  board::Move move;  // 0 when the book knows the position not
  int index;         // which of the matching records was drawn, from 0
  int count;         // how many records match
};

// Sizes the block from the book file's length. False (after printing the
// failure line) when the memory cannot be had.
bool alloc_book(const std::string& file_name);
// The same for a count of records known otherwise.
bool alloc_book_records(int64_t count);
void free_book();
// Draws one of the records of the position's key at random. The move is the
// file's: its caller must check it before playing it.
BookChoice probe_book();

}  // namespace book
