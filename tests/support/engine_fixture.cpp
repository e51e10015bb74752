// One-time engine start for the unit tests, without the console or any files.
#include "support/engine_fixture.h"

#include <cstdio>

#include "board/fen.h"
#include "board/position.h"
#include "board/tables.h"
#include "board/zobrist.h"
#include "search/search.h"
#include "search/tt.h"

namespace testing_support {

void init_engine() {
  static bool started = false;
  if (!started) {
    started = true;
    capture_stdout([] { search::tt_allocate(4); });
    board::init_move_tables();
    board::init_keys();
  }
  board::new_game();
  search::tt_clear();
  search::search_ply = 0;
}

void set_position(const std::string& fen) { board::set_fen(fen); }

}  // namespace testing_support
