// Word-by-word reading of standard input for the console.
#pragma once

#include <cstdio>
#include <string>

namespace console {

// Longest word a command may be; longer words are read whole and refused.
constexpr size_t MAX_WORD = 255;

// Skips white space and reads one word; false at the end of input.
// Where the console reads from: standard input unless a test or a fuzzer feeds it.
void set_input(std::FILE* stream);

bool read_word(std::string& word);

// Reads an integer as "%i" does: optional sign, then 0x hex, leading-0 octal or
// decimal, stopping at the first byte that does not belong (left unread). Values out
// of range are clamped. False, with value untouched, when no digit comes.
bool read_integer(int& value);

// The rest of the current line, its line end consumed and not included; at most
// MAX_WORD characters are kept. Nothing when the line has already ended.
std::string read_rest_of_line();

}  // namespace console
