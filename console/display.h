// Board diagram, co-ordinate move text and piece placement by hand.
#pragma once

#include <string_view>

#include "board/types.h"

namespace console {

extern const char PIECE_LETTERS[8];

void display_board();
// Text in a static buffer, valid until the next call.
const char* move_to_text(board::Move m);
void place_piece(std::string_view word);

}  // namespace console
