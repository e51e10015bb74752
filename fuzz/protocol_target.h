// What the protocol targets share: searches kept tiny, a small table, files
// confined to the scratch directory, and a clock that runs fast so that time
// controls end at once.
#pragma once

#include "fuzz/fuzz_support.h"
#include "platform/files.h"
#include "search/limits.h"

namespace fuzzing {

inline uint32_t fast_clock() {
  static uint32_t now = 0;
  return now += 25;
}

inline void start_protocol_target() {
  static bool started = false;
  if (started) return;
  started = true;
  start_engine();
  platform::confine_files_to_working_directory();
  search::set_depth_cap(2);
  search::tt_cap_resize(8);
  search::set_clock(fast_clock);
}

}  // namespace fuzzing
