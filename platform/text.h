// Reading words and numbers from untrusted text the way the C library's formatted
// input does, but with bounds and without overflow.
#pragma once

#include <climits>
#include <cstddef>
#include <string_view>

namespace platform {

constexpr bool is_space(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Clamps a wide intermediate to the int range.
constexpr int saturate(long long v) {
  return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

// A decimal number as "%d" reads it from text[pos]: white space, an optional sign,
// digits; saturates at the int range. False, pos unchanged, when no digit follows;
// otherwise pos moves past the digits.
inline bool read_decimal(std::string_view text, size_t& pos, int& value) {
  size_t i = pos;
  while (i < text.size() && is_space(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
  long long v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    if (v <= INT_MAX) v = v * 10 + (text[i] - '0');
  value = saturate(negative ? -v : v);
  pos = i;
  return true;
}

}  // namespace platform
