// Sets of squares as 64-bit masks (bit s for square s) and the attack sets that
// the hot paths look up instead of walking rays square by square.
#pragma once

#include <cassert>
#include <cstdint>

#include "board/types.h"

namespace board {

using Bitboard = uint64_t;

// A set of one square: one load where a shift by a variable count takes three
// instructions.
struct SquareBitsT {
  Bitboard of[64];
};
inline constexpr SquareBitsT SquareBits = [] {
  SquareBitsT t{};
  for (int s = 0; s < 64; ++s) t.of[s] = Bitboard{1} << s;
  return t;
}();
constexpr Bitboard bit(Square s) {
  assert(s >= 0 && s < 64);
  return SquareBits.of[s];
}
// Whether s is in the set: one bit test, where bit(s) would be a load.
constexpr bool has(Bitboard b, Square s) {
  assert(s >= 0 && s < 64);
  return (b >> s) & 1;
}

// Lowest and highest square of a non-empty set.
inline Square lsb(Bitboard b) { return __builtin_ctzll(b); }
inline Square msb(Bitboard b) { return 63 ^ __builtin_clzll(b); }
inline Square pop_lsb(Bitboard& b) {
  Square s = lsb(b);
  b &= b - 1;
  return s;
}
inline Square pop_msb(Bitboard& b) {
  Square s = msb(b);
  b ^= bit(s);
  return s;
}

// The eight line directions in the order the ray tables walk the queen and king:
// +1, -1, +8, -8, +9, +7, -9, -7. Directions 0..3 are the rook's, 4..7 the bishop's
// (the bishop's own table numbers them 0..3 in the same order).
constexpr int LINE_DIRECTIONS = 8;
// Whether squares grow along direction d (walk outward with lsb) or shrink (msb).
constexpr bool direction_rises(int d) { return d == 0 || d == 2 || d == 4 || d == 5; }

struct AttackTablesT {
  Bitboard ray[LINE_DIRECTIONS][64];  // squares beyond s along a line, s excluded
  Bitboard knight[64];
  Bitboard king[64];
  Bitboard pawn[2][64];  // squares a pawn of that colour on s captures on
  // One-step targets in direction order, as the ray tables list them; a count each.
  int8_t knight_steps[64][8];
  int8_t king_steps[64][8];
  int8_t knight_count[64];
  int8_t king_count[64];
  // By PieceCode: the knight's and the king's sets above, empty for every other piece.
  Bitboard leaper[8][64];
  // The direction (0..7) in which t lies from s along a line, or -1.
  int8_t line_direction[64][64];
  // The direction (0..7) of the knight's step from s to t, or -1.
  int8_t knight_direction[64][64];
  // Every square a rook (0) or a bishop (1) on s reaches over an empty board.
  Bitboard open_lines[2][64];
};
extern AttackTablesT AttackTables;

struct Magic {
  Bitboard mask;
  Bitboard factor;
  const Bitboard* attacks;
  int shift;
};
extern Magic RookMagics[64];
extern Magic BishopMagics[64];

// Built by init_move_tables with the ray tables.
void init_bitboards();

inline Bitboard rook_attacks(Square s, Bitboard occupied) {
  const Magic& m = RookMagics[s];
  return m.attacks[((occupied & m.mask) * m.factor) >> m.shift];
}
inline Bitboard bishop_attacks(Square s, Bitboard occupied) {
  const Magic& m = BishopMagics[s];
  return m.attacks[((occupied & m.mask) * m.factor) >> m.shift];
}

// Every square a piece of that kind (KNIGHT..KING) on s reaches over that occupancy,
// each line up to and including its first occupied square. Chosen by masks, not
// branches: callers ask for pieces of every kind in turn.
inline Bitboard piece_reach(int piece, Square s, Bitboard occupied) {
  Bitboard straight = -static_cast<Bitboard>(piece == ROOK || piece == QUEEN);
  Bitboard diagonal = -static_cast<Bitboard>(piece == BISHOP || piece == QUEEN);
  return AttackTables.leaper[piece & 7][s] | (rook_attacks(s, occupied) & straight) |
         (bishop_attacks(s, occupied) & diagonal);
}

// Squares reached from s along direction d up to and including the first occupied one.
inline Bitboard line_attacks(int d, Square s, Bitboard occupied) {
  Bitboard ray = AttackTables.ray[d][s];
  Bitboard blockers = ray & occupied;
  if (blockers == 0) return ray;
  Square b = direction_rises(d) ? lsb(blockers) : msb(blockers);
  return ray ^ AttackTables.ray[d][b];
}

}  // namespace board
