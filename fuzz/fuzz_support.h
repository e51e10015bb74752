// Shared set-up for the fuzz targets: the engine started once, quietly, and a
// fresh game before every input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "board/position.h"
#include "board/tables.h"
#include "board/zobrist.h"
#include "search/search.h"
#include "search/tt.h"

namespace fuzzing {

// Tables, keys and a small table, once; everything the engine prints goes nowhere,
// so the fuzzer's own output stays readable and writing costs nothing.
inline void start_engine() {
  static bool started = false;
  if (started) return;
  started = true;
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::fclose(stdout);
  search::tt_allocate(1);
  board::init_move_tables();
  board::init_keys();
}

inline void fresh_game() {
  start_engine();
  board::new_game();
  search::tt_clear();
  search::search_ply = 0;
}

inline std::string_view text_of(const uint8_t* data, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzzing
