// Book memory: taken once at start, probed by two linear scans, released at exit.
#include "book/book.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "board/position.h"
#include "board/zobrist.h"
#include "book/bookfile.h"

namespace book {

BookEntry* book_entries = nullptr;
int book_count = 0;

namespace {

bool matches(const BookEntry& e, uint32_t low, uint32_t high) {
  return e.key_low == low && e.key_high == high;
}

bool is_zero(const BookEntry& e) { return e.key_low == 0 && e.key_high == 0; }

bool allocation_failed() {
  std::printf("Opening book memory allocation failed!!!\n");
  std::fflush(stdout);
  return false;
}

}  // namespace

// A 23-byte header and 10 records make 183 bytes, and 183 / 16 - 1 gives 10.
bool alloc_book(const std::string& file_name) { return alloc_book_records(count_book_entries(file_name)); }

bool alloc_book_records(int64_t count) {
  if (count < 0) count = 0;  // a file shorter than one record: an empty book
  // Keeps the byte size within 32 bits: at most 134217727 records. A refusal here leaves the count
  // and block as they were.
  if (count > INT32_MAX / 16) return allocation_failed();
  book_count = static_cast<int>(count);
  float footprint = static_cast<float>(book_count * 16.0 * 0.000001);
  size_t slots = book_count > 0 ? static_cast<size_t>(book_count) : 1;
  // The parentheses zero the block, so slots the loader never fills hold the zero key that stops
  // the probe's first scan.
  book_entries = new (std::nothrow) BookEntry[slots]();
  if (book_entries == nullptr) return allocation_failed();
  std::printf("Openning book memory allocated.\n");
  std::printf("Book size: %d\tBook memory footprint: %.2f MB\n", book_count, static_cast<double>(footprint));
  return true;
}

void free_book() {
  delete[] book_entries;
  book_entries = nullptr;
  std::printf("Book memory freed.\n");
  std::fflush(stdout);
}

BookChoice probe_book() {
  // Both tests are needed: the count stays set after free_book or a failed allocation, when the
  // pointer is null.
  if (book_count <= 0 || book_entries == nullptr) return {0, 0, 0};
  uint32_t low = static_cast<uint32_t>(board::position.position_key);
  uint32_t high = static_cast<uint32_t>(board::position.position_key >> 32);
  int matches_found = 0;
  for (int i = 0; i < book_count; ++i) {
    if (matches(book_entries[i], low, high)) ++matches_found;
    // Tested after the match, so a position whose own key is zero still counts this record.
    if (is_zero(book_entries[i])) break;
  }
  if (matches_found == 0) return {0, 0, 0};
  // Each matching record is one ticket: a move stored in 3 of 4 matches is drawn about three times
  // in four.
  int choice = board::rand15() % matches_found;
  int seen = 0;
  // Meets the same matches in the same order as the count did, so the drawn one turns up before
  // any record past the first scan's stop.
  for (int i = 0; i < book_count; ++i) {
    if (!matches(book_entries[i], low, high)) continue;
    if (seen == choice) return {book_entries[i].move, choice, matches_found};
    ++seen;
  }
  return {0, choice, matches_found};
}

}  // namespace book
