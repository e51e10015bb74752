// The one game state: board, rights, counters, key and the history stack,
// plus the shared move stack that generation fills ply by ply.
#pragma once

#include <cstdint>

#include "board/bitboard.h"
#include "board/types.h"

namespace board {

struct BoardSquare {
  int8_t piece;   // PieceCode
  int8_t colour;  // ColourCode; NO_COLOUR exactly when piece is EMPTY
};

struct UndoRecord {
  Move move;
  int32_t captured;
  int32_t castle_rights;
  int32_t ep_square;
  int32_t halfmove_clock;
  HashKey position_key;
};

// Room for any real game (the longest legal game is under 12,000 plies) plus a
// full search on top of it; make_move refuses a move rather than overrun.
constexpr int HISTORY_SIZE = 12288;
// A set-up (FEN full-move number) may claim at most this many earlier plies.
constexpr int MAX_SETUP_HISTORY = 4096;

// Per piece, colour and square, a few numbers (planes) that a higher layer assigns
// to a piece standing there (the evaluation: material and placement); the position
// keeps their sums over its pieces so that nobody has to add them up again.
// All zero until install_square_weights.
constexpr int WEIGHT_PLANES = 4;
extern int32_t SquareWeights[8][2][64][WEIGHT_PLANES];
// Copies the weights in and recomputes the sums of the position in play.
void install_square_weights(const int32_t weights[8][2][64][WEIGHT_PLANES]);

struct Position {
  BoardSquare board[64];
  int32_t side_to_move;
  int32_t other_side;
  int32_t castle_rights;
  int32_t ep_square;
  int32_t halfmove_clock;
  int32_t history_count;
  // Records below this index were never written in this game (a set-up gave
  // history_count a value); undo and the repetition walk stop here.
  int32_t history_floor;
  HashKey position_key;
  // Derived from `board`, kept in step by set_square, put_piece and remove_piece: a
  // square is in the sets exactly when it holds a piece (PAWN..KING) of WHITE or BLACK.
  Bitboard by_colour[2];
  Bitboard by_piece[8];  // by PieceCode; entry EMPTY stays 0
  // Per colour, the SquareWeights of its pieces summed by plane, kept with the sets.
  int32_t weight_sums[2][WEIGHT_PLANES];
  UndoRecord history[HISTORY_SIZE];
};

extern Position position;

struct MoveEntry {
  Move move;
  int32_t score;
};

constexpr int MOVE_STACK_SIZE = 2000;
constexpr int MAX_PLY = 32;

// Moves of ply p are move_stack[ply_begin[p] .. ply_end[p] - 1]. Generation fills
// a ply's slice; its caller may reorder and rescore the entries of that slice.
extern MoveEntry move_stack[MOVE_STACK_SIZE];
extern int ply_begin[MAX_PLY + 1];
extern int ply_end[MAX_PLY + 1];

// castle_rights &= CastleMask[from] & CastleMask[to] after every move.
extern const int CastleMask[64];

// Set-ups. Each leaves a consistent position: key, counters and history floor
// agree with the board, so the key and the undo stack never need fixing by hand.
void setup_initial_board();
void new_game();
// New game, then every square emptied.
void clear_position();
void drop_castling_rights();
// Puts a piece on a square of the position in play; the moves before it can no
// longer be taken back, because their records describe another board.
void place_piece(int piece, int colour, Square s);
// The fixed benchmark position, white to move, twenty plies into its game.
void set_benchmark_position();
// That side to move with no history behind it, as a GUI's white/black asks.
void set_side_to_move(int side);

// Recomputes the square sets and weight sums from the board; whether they agree
// with it (debug checks, tests).
void refresh_derived_state();
bool derived_state_consistent();

inline bool is_empty(Square s) { return position.board[s].colour == NO_COLOUR; }
// Every write to the board goes through here, so the square sets never fall behind.
inline void set_square(Square s, int piece, int colour) {
  BoardSquare& sq = position.board[s];
  Bitboard b = bit(s);
  if ((position.by_colour[WHITE] | position.by_colour[BLACK]) & b) {
    const int32_t* w = SquareWeights[sq.piece & 7][sq.colour & 1][s];
    for (int k = 0; k < WEIGHT_PLANES; ++k) position.weight_sums[sq.colour & 1][k] -= w[k];
  }
  position.by_colour[WHITE] &= ~b;
  position.by_colour[BLACK] &= ~b;
  position.by_piece[sq.piece & 7] &= ~b;
  sq.piece = static_cast<int8_t>(piece);
  sq.colour = static_cast<int8_t>(colour);
  if (piece > EMPTY && piece <= KING && (colour == WHITE || colour == BLACK)) {
    position.by_colour[colour] |= b;
    position.by_piece[piece] |= b;
    const int32_t* w = SquareWeights[piece][colour][s];
    for (int k = 0; k < WEIGHT_PLANES; ++k) position.weight_sums[colour][k] += w[k];
  }
}
// The two writes make and unmake are built from. A piece of that kind and colour must
// stand on s to be removed, and s must be empty to take one; with that known, each
// is a few XORs and additions instead of set_square's general case. Always inlined:
// left to itself the compiler makes them calls, which cost a move about as much.
// The _placing halves leave the weight sums alone, for unmaking, which copies back
// the sums it kept.
[[gnu::always_inline]] inline void remove_placing(Square s, int piece, int colour) {
  position.board[s] = BoardSquare{EMPTY, NO_COLOUR};
  position.by_colour[colour] ^= bit(s);
  position.by_piece[piece] ^= bit(s);
}
[[gnu::always_inline]] inline void put_placing(Square s, int piece, int colour) {
  position.board[s] = BoardSquare{static_cast<int8_t>(piece), static_cast<int8_t>(colour)};
  position.by_colour[colour] ^= bit(s);
  position.by_piece[piece] ^= bit(s);
}
[[gnu::always_inline]] inline void remove_piece(Square s, int piece, int colour) {
  remove_placing(s, piece, colour);
  const int32_t* w = SquareWeights[piece][colour][s];
  for (int k = 0; k < WEIGHT_PLANES; ++k) position.weight_sums[colour][k] -= w[k];
}
[[gnu::always_inline]] inline void put_piece(Square s, int piece, int colour) {
  put_placing(s, piece, colour);
  const int32_t* w = SquareWeights[piece][colour][s];
  for (int k = 0; k < WEIGHT_PLANES; ++k) position.weight_sums[colour][k] += w[k];
}
inline Bitboard pieces_of(int piece, int colour) {
  return position.by_piece[piece] & position.by_colour[colour];
}
inline Bitboard occupied() { return position.by_colour[WHITE] | position.by_colour[BLACK]; }
inline void empty_square(Square s) { set_square(s, EMPTY, NO_COLOUR); }

}  // namespace board
