// FEN text from the fuzzer, then everything a set-up position goes through:
// generation, make/unmake, the end test, the evaluation and a short search.
#include "board/fen.h"
#include "board/gameend.h"
#include "board/perft.h"
#include "eval/evaluate.h"
#include "fuzz/fuzz_support.h"
#include "search/driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::fresh_game();
  board::set_fen(fuzzing::text_of(data, size));
  board::perft(2);
  board::game_result();
  eval::evaluate();
  search::SearchLimits limits;
  limits.depth = 2;
  search::SilentObserver quiet;
  search::choose_move(limits, quiet);
  return 0;
}
