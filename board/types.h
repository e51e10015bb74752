// Squares, pieces, colours and the packed four-byte move shared by every subsystem.
#pragma once

#include <cstdint>

namespace board {

// a1 = 0 ... h8 = 63; square = rank * 8 + file.
using Square = int;
constexpr Square NO_SQUARE = 64;

enum PieceCode : int { EMPTY = 0, PAWN = 1, KNIGHT = 2, BISHOP = 3, ROOK = 4, QUEEN = 5, KING = 6 };
enum ColourCode : int { WHITE = 0, BLACK = 1, NO_COLOUR = 2 };

// Upper-case piece letter (P N B R Q K) to its PieceCode; EMPTY for any other character.
constexpr int piece_from_letter(char upper) {
  switch (upper) {
    case 'P': return PAWN;
    case 'N': return KNIGHT;
    case 'B': return BISHOP;
    case 'R': return ROOK;
    case 'Q': return QUEEN;
    case 'K': return KING;
    default: return EMPTY;
  }
}

constexpr int file_of(Square s) { return s & 7; }
constexpr int rank_of(Square s) { return s >> 3; }
constexpr bool on_board(int s) { return s >= 0 && s < 64; }

// Castling-rights bits.
constexpr int CASTLE_WHITE_SHORT = 1;
constexpr int CASTLE_WHITE_LONG = 2;
constexpr int CASTLE_BLACK_SHORT = 4;
constexpr int CASTLE_BLACK_LONG = 8;
constexpr int CASTLE_ALL = 15;

// Move layout, one unsigned 32-bit value, byte 0 lowest:
//   byte 0 from | byte 1 to | byte 2 promote piece (0 unless promoting) | byte 3 flags
// 0 means "no move". Moves are compared as whole values.
using Move = uint32_t;

constexpr int MF_CAPTURE = 1;
constexpr int MF_CASTLE = 2;
constexpr int MF_EN_PASSANT = 4;
constexpr int MF_PAWN_DOUBLE = 8;
constexpr int MF_PAWN = 16;
constexpr int MF_PROMOTE = 32;

constexpr Move pack_move(int from, int to, int promote, int flags) {
  return static_cast<Move>(from) | static_cast<Move>(to) << 8 | static_cast<Move>(promote) << 16 |
         static_cast<Move>(flags) << 24;
}
constexpr int from_square(Move m) { return static_cast<int>(m & 0xFF); }
constexpr int to_square(Move m) { return static_cast<int>((m >> 8) & 0xFF); }
constexpr int promote_piece(Move m) { return static_cast<int>((m >> 16) & 0xFF); }
constexpr int move_flags(Move m) { return static_cast<int>((m >> 24) & 0xFF); }

static_assert(pack_move(12, 28, 0, MF_PAWN | MF_PAWN_DOUBLE) == 402660364u);
static_assert(pack_move(52, 60, QUEEN, MF_PAWN | MF_PROMOTE) == 805649460u);

using HashKey = uint64_t;

}  // namespace board
