// Book file: counting records from the file length and loading them into book memory.
#include "book/bookfile.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace book {

namespace {

uint32_t read_le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void write_le32(uint32_t v, unsigned char* p) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

}  // namespace

std::string book_header() { return std::string("[Book IO Version: ") + BOOK_IO_VERSION + "]"; }

void encode_entry(const BookEntry& e, unsigned char out[16]) {
  write_le32(e.key_low, out);
  write_le32(e.key_high, out + 4);
  write_le32(e.move, out + 8);
  write_le32(e.reserved, out + 12);
}

BookEntry decode_entry(const unsigned char in[16]) {
  return BookEntry{read_le32(in), read_le32(in + 4), read_le32(in + 8), read_le32(in + 12)};
}

// Why a name cannot be a book, or nullptr when it names a regular file. A
// directory opens for reading on this system and reports an absurd length, and
// a pipe or device would block or never end: only a regular file is a book.
const char* not_a_book(const std::string& file_name) {
  if (!platform::file_name_allowed(file_name)) return nullptr;  // it will not open either
  std::error_code error;
  std::filesystem::file_status status = std::filesystem::status(file_name, error);
  if (!std::filesystem::exists(status)) return nullptr;  // the plain "not found" says it all
  if (std::filesystem::is_directory(status)) return "it is a directory";
  if (!std::filesystem::is_regular_file(status)) return "it is not a regular file";
  return nullptr;
}

int64_t count_book_entries(const std::string& file_name) {
  if (file_name.empty() || not_a_book(file_name) != nullptr) return 1;
  std::FILE* f = platform::open_file(file_name, "rb");
  if (f == nullptr) return 1;
  int64_t length = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) length = std::ftell(f);
  std::fclose(f);
  if (length < 0) return 1;
  return length / 16 - 1;
}

int load_book(const std::string& file_name) {
  const char* reason = file_name.empty() ? nullptr : not_a_book(file_name);
  std::FILE* f = file_name.empty() || reason != nullptr ? nullptr : platform::open_file(file_name, "rb");
  if (f == nullptr) {
    std::printf("Book file %s not found.\n", file_name.c_str());
    if (reason != nullptr) std::printf("Book file %s was not read: %s.\n", file_name.c_str(), reason);
    return 0;
  }
  int loaded = load_book_stream(f, file_name);
  std::fclose(f);
  return loaded;
}

int load_book_stream(std::FILE* f, const std::string& file_name) {
  unsigned char header[BOOK_HEADER_SIZE];
  if (std::fread(header, 1, BOOK_HEADER_SIZE, f) != BOOK_HEADER_SIZE) return 0;
  if (std::memcmp(header + 18, BOOK_IO_VERSION, 4) != 0) {
    std::printf("Cannot read book file %s. The format is not supported by this version of Glimmerdrake.\n",
                file_name.c_str());
    std::printf("Please provide a book with IO version: %s\n\n", BOOK_IO_VERSION);
    return 0;
  }
  unsigned char record[16];
  for (int slot = 0; slot < book_count && book_entries != nullptr; ++slot) {
    if (std::fread(record, 1, 16, f) != 16) break;
    book_entries[slot] = decode_entry(record);
  }
  std::printf("Opening book %s loaded!\n", file_name.c_str());
  return 1;
}

}  // namespace book
