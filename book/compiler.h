// The book compiler: replays the games of a PGN file and writes one record per move.
#pragma once

#include <cstdio>
#include <string>

namespace book {

// Writes a book of the moves played from plies 0 through ply_limit of every game
// (at least the first move of each). 1 when the PGN file was read to its end, 0 when
// either file cannot be opened. Uses the global position as its working board and
// leaves a fresh game behind.
int compile_book(const std::string& pgn_file, const std::string& book_file, int ply_limit);
// The compiler's work on open streams (left open).
void compile_book_stream(std::FILE* in, std::FILE* out, int ply_limit);

}  // namespace book
