// A colour's pawn-structure term from the two pawn sets alone: whole-board
// operations instead of the file tables, cheap enough for every evaluation.
#pragma once

#include <cstdint>

#include "board/bitboard.h"

namespace eval {

namespace pawn_sets {

inline constexpr board::Bitboard FILE_A = 0x0101010101010101ull;

// Of each file, the set's highest square: White's most advanced pawn, Black's
// rearmost, the ones note_pawn leaves in PawnFileRank.
inline board::Bitboard highest_per_file(board::Bitboard b) {
  board::Bitboard below = b >> 8;  // squares under one of the set's, filled downwards
  below |= below >> 8;
  below |= below >> 16;
  below |= below >> 32;
  return b & ~below;
}

// The files of a set with at most one square per file, as bits 0..7: the ranks
// then hold disjoint bits, so adding them up carries nothing.
inline unsigned files_of(board::Bitboard one_per_file) {
  return static_cast<unsigned>((one_per_file * FILE_A) >> 56);
}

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

inline int count64(board::Bitboard b) {
  b -= (b >> 1) & 0x5555555555555555ull;
  b = (b & 0x3333333333333333ull) + ((b >> 2) & 0x3333333333333333ull);
  b = (b + (b >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int>((b * FILE_A) >> 56);
}

}  // namespace pawn_sets

// evaluate_pawns's sums, file by file, done on all files at once: -50 for every
// pawn (+50 back per held file, in FileTerms), the +50 per file against no pawns,
// and +10 for each held file whose rank-from-the-edge lies within one of the
// held file to its left.
inline int pawn_term(board::Bitboard own, board::Bitboard other) {
  using namespace pawn_sets;
  board::Bitboard front = highest_per_file(own);
  unsigned files = files_of(front);
  board::Bitboard on_left = (front & ~FILE_A) >> 1;
  unsigned level = files_of((on_left | (on_left << 8) | (on_left >> 8)) & front);
  int against_none = 400 & -static_cast<int>((other == 0) & (own != 0));
  return FileTerms.term[files] + 10 * Bits8.n[level] - 50 * count64(own) + against_none;
}

}  // namespace eval
