// Word-by-word reading of standard input for the console.
#pragma once

#include <string>

namespace console {

// Longest word a command may be; longer words are read whole and refused.
constexpr size_t MAX_WORD = 255;

// Skips white space and reads one word; false at the end of input.
bool read_word(std::string& word);

}  // namespace console
