// Monotonic millisecond tick counter: the engine's only view of time.
#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary origin, wrapping at 2^32 like a tick counter;
// callers take differences in 32-bit arithmetic.
inline uint32_t tick_count() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace platform
