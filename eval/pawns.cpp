// Pawn-structure term and king-neighbourhood term.
#include "eval/pawns.h"

#include <cstdint>

#include "board/attack.h"
#include "board/bitboard.h"
#include "board/position.h"
#include "board/tables.h"

namespace eval {

using namespace board;

int PawnFileCount[2][10];
int PawnFileRank[2][10];
int PawnTotal[2];

void reset_pawn_info() {
  for (int c = 0; c < 2; ++c) {
    PawnTotal[c] = 0;
    for (int i = 0; i < 10; ++i) {
      PawnFileCount[c][i] = 0;
      PawnFileRank[c][i] = NO_PAWN_RANK;
    }
  }
}

// Squares must come in ascending order: a later pawn overwrites the file's rank,
// so White keeps its most advanced pawn and Black its rearmost.
void note_pawn(int c, Square s) {
  int i = file_of(s) + 1;
  ++PawnFileCount[c][i];
  ++PawnTotal[c];
  PawnFileRank[c][i] = c == WHITE ? rank_of(s) : 7 - rank_of(s);
}

void prepare_pawn_info() {
  reset_pawn_info();
  for (Square s = 0; s < 64; ++s) {
    const BoardSquare& sq = position.board[s];
    if (sq.piece == PAWN && (sq.colour == WHITE || sq.colour == BLACK)) note_pawn(sq.colour, s);
  }
}

int evaluate_pawns(int c) {
  int o = c ^ 1;
  if (PawnTotal[c] <= 0) return 0;
  int s = 0;
  for (int i = 1; i <= 8; ++i) {
    int n = PawnFileCount[c][i];
    if (n > 0) {
      s += 50 - 50 * n;
      if (PawnFileCount[c][i - 1] <= 0 && PawnFileCount[c][i + 1] <= 0) s -= 30;
    }
    if (PawnTotal[o] <= 0) s += 50;
    int r = PawnFileRank[c][i];
    int left = PawnFileRank[c][i - 1];
    if (left >= r - 1 && left <= r + 1) s += 10;
  }
  return s;
}

namespace {

constexpr Bitboard FILE_A = 0x0101010101010101ull;

// Of each file, the set's highest square: White's most advanced pawn, Black's
// rearmost, the ones note_pawn leaves in PawnFileRank.
inline Bitboard highest_per_file(Bitboard b) {
  Bitboard below = b >> 8;  // squares under one of the set's, filled downwards
  below |= below >> 8;
  below |= below >> 16;
  below |= below >> 32;
  return b & ~below;
}

// The files of a set with at most one square per file, as bits 0..7: the ranks
// then hold disjoint bits, so adding them up carries nothing.
inline unsigned files_of(Bitboard one_per_file) {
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
constexpr auto FileTerms = [] {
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

constexpr auto Bits8 = [] {
  struct Counts {
    uint8_t n[256];
  } t{};
  for (unsigned i = 0; i < 256; ++i) t.n[i] = static_cast<uint8_t>(count_bits8(i));
  return t;
}();

inline int count64(Bitboard b) {
  b -= (b >> 1) & 0x5555555555555555ull;
  b = (b & 0x3333333333333333ull) + ((b >> 2) & 0x3333333333333333ull);
  b = (b + (b >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int>((b * FILE_A) >> 56);
}

}  // namespace

// evaluate_pawns's sums, file by file, done on all files at once: -50 for every
// pawn (+50 back per held file, in FileTerms), the +50 per file against no pawns,
// and +10 for each held file whose rank-from-the-edge lies within one of the
// held file to its left.
int pawn_term(Bitboard own, Bitboard other) {
  Bitboard front = highest_per_file(own);
  unsigned files = files_of(front);
  Bitboard on_left = (front & ~FILE_A) >> 1;
  unsigned level = files_of((on_left | (on_left << 8) | (on_left >> 8)) & front);
  int against_none = 400 & -static_cast<int>((other == 0) & (own != 0));
  return FileTerms.term[files] + 10 * Bits8.n[level] - 50 * count64(own) + against_none;
}

void pawn_structure(int terms[2]) {
  pawn_structure_of(pieces_of(PAWN, WHITE), pieces_of(PAWN, BLACK), terms);
}

void pawn_structure_of(Bitboard white, Bitboard black, int terms[2]) {
  terms[WHITE] = pawn_term(white, black);
  terms[BLACK] = pawn_term(black, white);
}

int king_safety(int c) {
  Square k = find_king(c);
  if (k == NO_SQUARE) return 0;
  int s = 0;
  for (int d = 0; d < 8; ++d) {
    int t = ray(KING, k, d, 0);
    if (t == RAY_END) {
      s -= 5;
      continue;
    }
    if (square_attacked(t, c ^ 1)) s -= 15;
    if (position.board[t].colour == c) s += 10;
  }
  return s;
}

}  // namespace eval
