// Positions that an interface sends as FEN text: only a sound one is set up.
#pragma once

#include <string_view>

namespace protocol {

// Sets up the position of the FEN text when it is sound: eight ranks of eight
// squares, one king of each colour, no pawn on the first or last rank, a side to
// move, and the side that is not to move not in check. Castling rights without
// their king and rook, and an en-passant square without the pawn that passed it,
// are dropped. False, with the position in play untouched, otherwise.
bool set_sound_position(std::string_view fen);

}  // namespace protocol
