// Board diagram, move listings and piece placement by hand.
#pragma once

#include <string_view>

#include "board/types.h"

namespace console {

void display_board();
// Lists the moves generated at ply 0; only the legal ones when legal_only is 1.
void list_moves(int legal_only);
// "P@d4" puts a white pawn on d4, "p@d4" a black one; false (after the message)
// when the word names no piece or square.
bool place_piece(std::string_view word);

}  // namespace console
