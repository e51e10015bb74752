// How much memory the machine has, so that a size asked for from outside cannot
// take it all: an allocation the system promises is only paid for when touched.
#pragma once

#include <unistd.h>

#include <cstdint>

namespace platform {

// Bytes of physical memory, or 0 when the system does not say.
inline uint64_t physical_memory_bytes() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long page_size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page_size <= 0) return 0;
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(page_size);
}

}  // namespace platform
