// Position keys and the program's pseudo-random generator. The generator, its
// seed and the fill order are part of the book file format: books store keys.
#pragma once

#include <cstdint>

#include "board/types.h"

namespace board {

struct KeyTablesT {
  HashKey piece[768];  // ((piece - 1) * 2 + colour) * 64 + square
  HashKey ep[65];      // ep_square, NO_SQUARE included
  HashKey castle[16];  // castle_rights
  HashKey side;        // black to move
};
extern KeyTablesT KeyTables;

inline HashKey piece_key(int piece, int colour, Square s) {
  return KeyTables.piece[((piece - 1) * 2 + colour) * 64 + s];
}
// The piece keys again, by piece code, colour and square, with EMPTY's all zero:
// a move's key change then takes in whatever stands on its target without a test.
struct PieceKeysByCodeT {
  HashKey of[8][2][64];
};
extern PieceKeysByCodeT PieceKeysByCode;

inline HashKey ep_key(int ep_square) { return KeyTables.ep[on_board(ep_square) ? ep_square : NO_SQUARE]; }

void seed_rand15(uint32_t seed);
int rand15();
HashKey random64();
void init_keys();
HashKey compute_key();

}  // namespace board
