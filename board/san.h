// Standard algebraic notation (Nf3, exd5, O-O, e8=Q) both ways, for the side to
// move in the global position: read into co-ordinate text, written from a move.
#pragma once

#include <string>
#include <string_view>

#include "board/types.h"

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

// The SAN of a legal move of the position in play, as PGN export writes it:
// piece letter, the least disambiguation among the legal moves (file, else rank,
// else both), x for a capture, =Q for a promotion, O-O / O-O-O, and + or # when
// the move checks or mates. Empty for a move that is not legal here. The position
// is unchanged on return; the move lists of plies 0 and 1 are overwritten.
std::string move_to_san(Move m);

}  // namespace board
