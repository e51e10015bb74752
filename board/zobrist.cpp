// Zobrist keys from a fixed-seed linear congruential generator, always computed from scratch.
#include "board/zobrist.h"

#include "board/position.h"

namespace board {

KeyTablesT KeyTables;
PieceKeysByCodeT PieceKeysByCode;

namespace {
uint32_t rand_state = 0;
}

void seed_rand15(uint32_t seed) { rand_state = seed; }

// Returns bits 16 to 30 of the new state, so 0 to 32767. After seed 12345 the state becomes
// 2644521496 and the first draw is 7584.
int rand15() {
  rand_state = rand_state * 214013u + 2531011u;
  return static_cast<int>((rand_state >> 16) & 0x7FFF);
}

// Five 15-bit draws overlap nowhere; the last keeps only its low 4 bits. Separate statements fix
// the order of the draws, which a single expression would leave unspecified.
HashKey random64() {
  HashKey r1 = static_cast<HashKey>(rand15());
  HashKey r2 = static_cast<HashKey>(rand15());
  HashKey r3 = static_cast<HashKey>(rand15());
  HashKey r4 = static_cast<HashKey>(rand15());
  HashKey r5 = static_cast<HashKey>(rand15());
  return r1 ^ (r2 << 15) ^ (r3 << 30) ^ (r4 << 45) ^ (r5 << 60);
}

void init_keys() {
  seed_rand15(12345);
  for (HashKey& k : KeyTables.piece) k = random64();
  for (HashKey& k : KeyTables.ep) k = random64();
  for (HashKey& k : KeyTables.castle) k = random64();
  KeyTables.side = random64();
  // Runs after the piece keys are drawn, since it copies them. Starting at PAWN leaves EMPTY's row
  // at its static zero.
  for (int piece = PAWN; piece <= KING; ++piece)
    for (int colour = WHITE; colour <= BLACK; ++colour)
      for (Square s = 0; s < 64; ++s) PieceKeysByCode.of[piece][colour][s] = piece_key(piece, colour, s);
}

HashKey compute_key() {
  HashKey key = 0;
  for (Square s = 0; s < 64; ++s) {
    const BoardSquare& sq = position.board[s];
    if (sq.piece == EMPTY) continue;
    key ^= piece_key(sq.piece, sq.colour, s);
  }
  key ^= KeyTables.castle[position.castle_rights & 15];
  // NO_SQUARE has a key too, so changing the square by xor must also take the old key out.
  key ^= ep_key(position.ep_square);
  if (position.side_to_move == BLACK) key ^= KeyTables.side;
  return key;
}

}  // namespace board
