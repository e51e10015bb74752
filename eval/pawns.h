// Pawn structure and the king's neighbourhood: the two terms that look at more than one square.
#pragma once

#include "board/bitboard.h"
#include "eval/pawn_term.h"

namespace eval {

constexpr int NO_PAWN_RANK = -16843010;  // every byte 0xFE: never within one of a rank

// Per colour; index file + 1, so both edge files have an empty neighbour.
extern int PawnFileCount[2][10];
extern int PawnFileRank[2][10];
extern int PawnTotal[2];

void prepare_pawn_info();
// The two halves of prepare_pawn_info, for a caller that already walks the board.
void reset_pawn_info();
void note_pawn(int colour, int square);
int evaluate_pawns(int colour);
// evaluate_pawns of White and Black for the board's pawns, from their sets.
void pawn_structure(int terms[2]);
// The same for the given placement of White's and Black's pawns.
void pawn_structure_of(board::Bitboard white, board::Bitboard black, int terms[2]);
int king_safety(int colour);

}  // namespace eval
