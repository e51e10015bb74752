// Console input: any length, any bytes, end of input reported rather than repeated.
#include "console/input.h"

#include <climits>
#include <cstdio>

#include "platform/text.h"

namespace console {

using platform::is_space;

namespace {
std::FILE* input = stdin;

int next() { return std::getc(input); }

int digit_value(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// Accumulates digits of the base from c on; saturates instead of overflowing.
long long read_digits(int& c, int base, bool& any) {
  long long v = 0;
  for (; digit_value(c) < base; c = next()) {
    any = true;
    v = v * base + digit_value(c);
    if (v > INT_MAX) v = static_cast<long long>(INT_MAX) + 1;
  }
  return v;
}
}  // namespace

void set_input(std::FILE* stream) { input = stream != nullptr ? stream : stdin; }

bool read_word(std::string& word) {
  word.clear();
  int c = next();
  while (c != EOF && is_space(c)) c = next();
  if (c == EOF) return false;
  while (c != EOF && !is_space(c)) {
    // Keep the length bounded while draining an absurdly long word.
    if (word.size() <= MAX_WORD) word.push_back(static_cast<char>(c));
    c = next();
  }
  if (c != EOF) std::ungetc(c, input);
  return true;
}

bool read_integer(int& value) {
  int c = next();
  while (c != EOF && is_space(c)) c = next();
  bool negative = c == '-';
  if (c == '-' || c == '+') c = next();
  int base = 10;
  bool any = false;
  if (c == '0') {
    any = true;
    base = 8;
    c = next();
    if (c == 'x' || c == 'X') {
      base = 16;
      c = next();
    }
  }
  long long v = read_digits(c, base, any);
  if (c != EOF) std::ungetc(c, input);
  if (!any) return false;
  if (negative) v = -v;
  value = platform::saturate(v);
  return true;
}

std::string read_rest_of_line() {
  std::string line;
  for (int c = next(); c != EOF && c != '\n'; c = next())
    if (line.size() < MAX_WORD) line.push_back(static_cast<char>(c));
  return line;
}

}  // namespace console
