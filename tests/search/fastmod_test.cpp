// The table's remainder by multiplication against the division it replaces.
#include <gtest/gtest.h>

#include <cstdint>

#include "search/tt.h"

using search::FastModulo;

TEST(FastModuloTest, EqualsTheRemainderForAnyKey) {
  // Table sizes of the settings (1, 4, 64, 2047 MB), edges of the divisor range,
  // powers of two and their neighbours.
  const uint64_t divisors[] = {1,        2,     3,     7,     41666,      166666,     2666666,
                               85291666, 65536, 65535, 65537, 2147483647, 2147483646, 1000000};
  uint64_t x = 0x0123456789ABCDEFull;
  for (uint64_t d : divisors) {
    FastModulo mod(d);
    const uint64_t edges[] = {0, 1, d - 1, d, d + 1, ~0ull, ~0ull - 1, ~0ull / d * d, ~0ull / d * d - 1};
    for (uint64_t n : edges) EXPECT_EQ(mod(n), n % d) << n << " mod " << d;
    for (int i = 0; i < 100000; ++i) {
      x ^= x << 13;
      x ^= x >> 7;
      x ^= x << 17;
      ASSERT_EQ(mod(x), x % d) << x << " mod " << d;
    }
  }
}
