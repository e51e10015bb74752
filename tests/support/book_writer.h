// Book files for tests, written the way the compiler writes them.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/types.h"
#include "book/book.h"
#include "book/bookfile.h"

namespace testing_support {

// Header, then 16-byte records, then stray_bytes of junk.
inline void write_book(const std::filesystem::path& path, const std::vector<book::BookEntry>& entries,
                       const std::string& header = book::book_header(), size_t stray_bytes = 0) {
  std::ofstream out(path, std::ios::binary);
  out << header;
  for (const book::BookEntry& e : entries) {
    unsigned char bytes[16];
    book::encode_entry(e, bytes);
    out.write(reinterpret_cast<const char*>(bytes), 16);
  }
  out << std::string(stray_bytes, 'x');
}

inline book::BookEntry entry_for(board::HashKey key, board::Move m) {
  return book::BookEntry{static_cast<uint32_t>(key), static_cast<uint32_t>(key >> 32), m, 0};
}

}  // namespace testing_support
