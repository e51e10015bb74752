// Console input: any length, any bytes, end of input reported rather than repeated.
#include "console/input.h"

#include <cstdio>

namespace console {

namespace {
bool is_space(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

bool read_word(std::string& word) {
  word.clear();
  int c = std::getchar();
  while (c != EOF && is_space(c)) c = std::getchar();
  if (c == EOF) return false;
  while (c != EOF && !is_space(c)) {
    // Keep the length bounded while draining an absurdly long word.
    if (word.size() <= MAX_WORD) word.push_back(static_cast<char>(c));
    c = std::getchar();
  }
  if (c != EOF) std::ungetc(c, stdin);
  return true;
}

}  // namespace console
