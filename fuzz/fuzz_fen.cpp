// FEN text from the fuzzer through both loaders. A sound position must come back
// unchanged through the FEN writer and gets a short search. Any position, sound or
// not (the console can place pieces by hand), goes through generation,
// make/unmake, the end test and the evaluation. (Searching a board of extra kings
// and queens is slow, not unsafe: its captures multiply without end.)
#include <cstdlib>
#include <string>

#include "board/fen.h"
#include "board/gameend.h"
#include "board/perft.h"
#include "eval/evaluate.h"
#include "fuzz/fuzz_support.h"
#include "search/driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::fresh_game();
  std::string_view text = fuzzing::text_of(data, size);
  bool sound = board::set_sound_fen(text) == board::FenFault::None;
  if (sound) {
    board::HashKey key = board::position.position_key;
    std::string written = board::position_fen();
    if (board::set_sound_fen(written) != board::FenFault::None || board::position.position_key != key)
      std::abort();
  }
  board::set_fen(text);
  board::perft(2);
  board::game_result();
  eval::evaluate();
  if (!sound) return 0;
  search::SearchLimits limits;
  limits.depth = 2;
  search::SilentObserver quiet;
  search::choose_move(limits, quiet);
  return 0;
}
