// Large tables: memory aligned to 2 MB and, on Linux, offered to the kernel for
// huge pages, so that random probes into a table of many megabytes do not miss
// the address-translation cache on nearly every access.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform {

constexpr std::size_t LARGE_PAGE = std::size_t{2} << 20;

// nullptr when the memory cannot be had; release with release_large.
inline void* allocate_large(std::size_t bytes) {
  if (bytes == 0 || bytes > (~std::size_t{0}) - LARGE_PAGE) return nullptr;
  std::size_t rounded = (bytes + LARGE_PAGE - 1) / LARGE_PAGE * LARGE_PAGE;
  void* p = std::aligned_alloc(LARGE_PAGE, rounded);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (p != nullptr) madvise(p, rounded, MADV_HUGEPAGE);
#endif
  return p;
}

inline void release_large(void* p) { std::free(p); }

// Bytes of physical memory, or 0 when the system does not say. An allocation the
// system promises is only paid for when touched: a size asked for from outside
// is checked against this instead.
inline uint64_t physical_memory_bytes() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long page_size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page_size <= 0) return 0;
  return static_cast<uint64_t>(pages) * static_cast<uint64_t>(page_size);
}

}  // namespace platform
