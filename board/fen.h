// Sets up the global position from a file in Forsyth-Edwards Notation.
#pragma once

#include <string>
#include <string_view>

namespace board {

// 1 when the file could be opened (whatever it holds), 0 otherwise; either way the
// position in play is replaced.
int load_fen(const std::string& file_name);
// Sets up the position from FEN text; the file loader's work without the file.
void set_fen(std::string_view text);

}  // namespace board
