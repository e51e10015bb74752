// Book file format: a 23-byte version header, then 16-byte little-endian records.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "book/book.h"

namespace book {

constexpr const char* BOOK_IO_VERSION = "3.00";
constexpr int BOOK_HEADER_SIZE = 23;

// Records to make room for: length / 16 - 1; 1 for an empty name or an unopenable file.
int64_t count_book_entries(const std::string& file_name);
int load_book(const std::string& file_name);
// The loader's work on an open stream (left open); file_name only names it in messages.
int load_book_stream(std::FILE* f, const std::string& file_name);

// The header and a record as the file holds them.
std::string book_header();
void encode_entry(const BookEntry& e, unsigned char out[16]);
BookEntry decode_entry(const unsigned char in[16]);

}  // namespace book
