// Forsyth-Edwards Notation both ways: the position set up from FEN text or a file,
// and the position in play written as a FEN line.
#pragma once

#include <string>
#include <string_view>

namespace board {

// Why a FEN text or file was refused; None when it describes a sound position.
enum class FenFault {
  None,
  Unreadable,
  Character,
  RankCount,
  FileCount,
  KingCount,
  PawnOnEdge,
  SideWord,
  OppositeCheck,
};

// The reason in words, for a message such as "bad.fen: <reason>".
const char* fen_fault_text(FenFault fault);

// Sets up the position from FEN text as read, sound or not (fixtures and tests).
void set_fen(std::string_view text);
// Sets up the position when the text describes a sound position: eight ranks of
// eight files, only piece letters, digits and '/', one king a side, no pawn on the
// first or last rank, a side-to-move word of w or b (when given), and the side not
// to move not in check. Otherwise the position in play is kept and the fault told.
// A sound text is read exactly as set_fen reads it.
FenFault set_sound_fen(std::string_view text);
// The first 256 bytes of the file through set_sound_fen: 1 when the position was
// set up; 0 when the file cannot be read or its text is refused, and then the
// position in play is kept and *fault (when given) says why.
int load_fen(const std::string& file_name, FenFault* fault = nullptr);

// The position in play as one FEN line, without a line end. load_fen reads it back
// to the same board, side, rights, en-passant square, clock and key. The full-move
// number counts from the last set-up's own number (history_count + 1 there).
std::string position_fen();

}  // namespace board
