// One-time engine start for the unit tests, without the console or any files.
#include "support/engine_fixture.h"

#include <cstdio>

#include "board/position.h"
#include "board/tables.h"
#include "board/zobrist.h"
#include "config/fen.h"
#include "config/settings.h"
#include "search/tt.h"

namespace testing_support {

void init_engine() {
  static bool started = false;
  if (!started) {
    started = true;
    config::tt_megabytes = 4;
    capture_stdout([] { search::tt_allocate(); });
    board::init_move_tables();
    board::init_keys();
  }
  board::new_game(1);
}

void set_position(const std::string& fen) { config::set_fen(fen); }

}  // namespace testing_support
