// The colours' pawn-structure terms from the two pawn sets alone: whole-board
// operations instead of the file tables, cheap enough for every evaluation.
#pragma once

#include <cstdint>

#include "board/bitboard.h"

namespace eval {

namespace pawn_sets {

inline constexpr board::Bitboard FILE_A = 0x0101010101010101ull;

constexpr int count_bits8(unsigned byte) {
  int n = 0;
  for (; byte != 0; byte &= byte - 1) ++n;
  return n;
}

// The part of a colour's term that depends only on which files it holds, by the
// set of files: +50 for each held file (its first pawn costs nothing), -30 for
// each held file with both neighbours empty, and +10 for each file that is empty
// with its left neighbour empty (the a-file's left neighbour always is). A colour
// with no pawns has no term at all.
inline constexpr auto FileTerms = [] {
  struct Table {
    int16_t term[256];
  } t{};
  for (unsigned files = 1; files < 256; ++files) {
    unsigned lone = files & ~((files << 1) | (files >> 1)) & 0xFF;
    unsigned empty = ~files & 0xFF;
    int empty_pairs = count_bits8(empty & (empty << 1) & 0xFF) + static_cast<int>(empty & 1);
    t.term[files] = static_cast<int16_t>(50 * count_bits8(files) - 30 * count_bits8(lone) + 10 * empty_pairs);
  }
  return t;
}();

inline constexpr auto Bits8 = [] {
  struct Counts {
    uint8_t n[256];
  } t{};
  for (unsigned i = 0; i < 256; ++i) t.n[i] = static_cast<uint8_t>(count_bits8(i));
  return t;
}();

}  // namespace pawn_sets

// evaluate_pawns's sums, file by file, done on all files at once: -50 for every
// pawn (+50 back per held file, in FileTerms), the +50 per file against no pawns,
// and +10 for each held file whose rank-from-the-edge lies within one of the
// held file to its left. Both colours are worked out side by side, one set in
// each half of a vector, as the evaluation always wants both.
inline void pawn_terms(board::Bitboard white, board::Bitboard black, int& white_term, int& black_term) {
  using namespace pawn_sets;
  typedef board::Bitboard Pair __attribute__((vector_size(16)));
  const Pair own = {white, black};
  // Of each file the set's highest pawn: White's most advanced, Black's rearmost, the
  // ones note_pawn leaves in PawnFileRank.
  Pair below = own >> 8;
  below |= below >> 8;
  below |= below >> 16;
  below |= below >> 32;
  const Pair front = own & ~below;
  const Pair on_left = (front & ~FILE_A) >> 1;
  Pair files = front, level = (on_left | (on_left << 8) | (on_left >> 8)) & front;
  for (int shift = 32; shift >= 8; shift /= 2) {
    files |= files >> shift;
    level |= level >> shift;
  }
  Pair count = own - ((own >> 1) & 0x5555555555555555ull);
  count = (count & 0x3333333333333333ull) + ((count >> 2) & 0x3333333333333333ull);
  count = (count + (count >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  count += count >> 8;
  count += count >> 16;
  count += count >> 32;
  auto term = [&](int half, bool against_none) {
    return FileTerms.term[files[half] & 0xFF] + 10 * Bits8.n[level[half] & 0xFF] -
           50 * static_cast<int>(count[half] & 0x7F) + (400 & -static_cast<int>(against_none));
  };
  white_term = term(0, black == 0 && white != 0);
  black_term = term(1, white == 0 && black != 0);
}

}  // namespace eval
