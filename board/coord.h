// Co-ordinate move text (e2e4, e7e8r) both ways: written from a move, and read by
// matching against the generated moves.
#pragma once

#include <string_view>

#include "board/types.h"

namespace board {

int is_coordinate_text(std::string_view word);
// Matches the text against the generated moves of ply 0; no legality test.
Move find_coordinate_move(std::string_view text);
// The move find_coordinate_move would return, found among the from-square's
// moves only; it leaves just those in ply 0's slice.
Move lookup_coordinate_move(std::string_view text);
// As find_coordinate_move, but only a legal move is returned.
Move parse_coordinate_move(std::string_view text);

// "e4" <-> 28. square_from_text gives NO_SQUARE for text that names no square.
Square square_from_text(char file, char rank);
// Writes two characters to out.
void square_to_text(Square s, char* out);

// "e2e4", "e7e8q": text in a static buffer, valid until the next call.
const char* move_to_text(Move m);
// ".PNBRQK": the letter of each PieceCode.
extern const char PIECE_LETTERS[8];

}  // namespace board
