// A SAN token on a position: the first line is a FEN, the rest the token.
// Whatever the parser yields is looked up and, when legal, made and taken back.
#include "board/coord.h"
#include "board/fen.h"
#include "board/makemove.h"
#include "board/san.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::fresh_game();
  std::string_view text = fuzzing::text_of(data, size);
  size_t line_end = text.find('\n');
  if (line_end != std::string_view::npos) {
    board::set_fen(text.substr(0, line_end));
    text.remove_prefix(line_end + 1);
  }
  char out[board::SAN_TEXT_SIZE];
  board::parse_san(text, out);
  board::Move m = board::find_coordinate_move(std::string_view(out, board::SAN_TEXT_SIZE));
  if (m != 0 && board::make_move(m) == 1) board::unmake_move();
  return 0;
}
