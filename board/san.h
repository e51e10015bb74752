// Standard algebraic notation (Nf3, exd5, O-O, e8=Q) to co-ordinate text, for the
// side to move in the global position.
#pragma once

#include <string_view>

namespace board {

// Room for from, to, a promotion letter and the terminator.
constexpr int SAN_TEXT_SIZE = 8;

constexpr const char* SAN_ILL_FORMED = "ERROR!!! PGN file is ill-formed!\n";
constexpr const char* SAN_NO_PIECE = "Piece not found, PGN Error!\n";

// Writes the co-ordinate text (e2e4, e7e8q) to out, or leaves it empty after printing
// one of the two messages above. The text is found from the board alone; its legality
// is the caller's business, except that among several pieces that could make a piece
// move the first that may legally make it is taken.
void parse_san(std::string_view token, char out[SAN_TEXT_SIZE]);

}  // namespace board
