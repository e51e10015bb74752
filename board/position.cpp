// Position state and every way of setting one up.
#include "board/position.h"

#include <cstring>

#include "board/makemove.h"
#include "board/zobrist.h"

namespace board {

// Holds the global position and move stack, and sets up boards on them. Each set-up that changes
// the board writes its squares through set_square, which adjusts the piece sets and weight sums as
// it goes. The public set-ups that change the side, rights or history do so before refresh_key, so
// that the key is computed last from the finished state. A separate rebuild from the board alone
// serves both to repair the derived sets and sums and to check them.
Position position;
MoveEntry move_stack[MOVE_STACK_SIZE];
// One element beyond MAX_PLY, because generating for a ply also sets where the next one begins.
int ply_begin[MAX_PLY + 1];
int ply_end[MAX_PLY + 1];

// clang-format off
const int CastleMask[64] = {
  13, 15, 15, 15, 12, 15, 15, 14,
  15, 15, 15, 15, 15, 15, 15, 15,
  15, 15, 15, 15, 15, 15, 15, 15,
  15, 15, 15, 15, 15, 15, 15, 15,
  15, 15, 15, 15, 15, 15, 15, 15,
  15, 15, 15, 15, 15, 15, 15, 15,
  15, 15, 15, 15, 15, 15, 15, 15,
   7, 15, 15, 15,  3, 15, 15, 11,
};
// clang-format on

int32_t SquareWeights[8][2][64][WEIGHT_PLANES];

namespace {

struct DerivedState {
  Bitboard by_colour[2] = {};
  Bitboard by_piece[8] = {};
  int32_t weight_sums[2][WEIGHT_PLANES] = {};
};

DerivedState derive_from_board() {
  DerivedState d;
  for (Square s = 0; s < 64; ++s) {
    const BoardSquare& sq = position.board[s];
    // The same test as in set_square, so both agree on what counts as a piece. It also keeps
    // NO_COLOUR from indexing the two-element arrays and leaves by_piece[EMPTY] at 0.
    if (sq.piece > EMPTY && sq.piece <= KING && (sq.colour == WHITE || sq.colour == BLACK)) {
      d.by_colour[sq.colour] |= bit(s);
      d.by_piece[sq.piece] |= bit(s);
      for (int k = 0; k < WEIGHT_PLANES; ++k)
        d.weight_sums[sq.colour][k] += SquareWeights[sq.piece][sq.colour][s][k];
    }
  }
  return d;
}

}  // namespace

void refresh_derived_state() {
  DerivedState d = derive_from_board();
  for (int c = 0; c < 2; ++c) position.by_colour[c] = d.by_colour[c];
  for (int p = 0; p < 8; ++p) position.by_piece[p] = d.by_piece[p];
  for (int c = 0; c < 2; ++c)
    for (int k = 0; k < WEIGHT_PLANES; ++k) position.weight_sums[c][k] = d.weight_sums[c][k];
}

// The weights must be copied first, since the sums are computed from them. The size is taken from
// SquareWeights because the parameter is really a pointer, whose sizeof would cover only a few
// bytes.
void install_square_weights(const int32_t weights[8][2][64][WEIGHT_PLANES]) {
  std::memcpy(SquareWeights, weights, sizeof SquareWeights);
  refresh_derived_state();
  reweigh_history();
}

// Changes nothing. The sums are integers, so adding and subtracting weights leaves no rounding
// drift and exact comparison is right.
bool derived_state_consistent() {
  DerivedState d = derive_from_board();
  for (int c = 0; c < 2; ++c)
    if (position.by_colour[c] != d.by_colour[c]) return false;
  for (int p = 0; p < 8; ++p)
    if (position.by_piece[p] != d.by_piece[p]) return false;
  for (int c = 0; c < 2; ++c)
    for (int k = 0; k < WEIGHT_PLANES; ++k)
      if (position.weight_sums[c][k] != d.weight_sums[c][k]) return false;
  return true;
}

void setup_initial_board() {
  static constexpr int back_rank[8] = {ROOK, KNIGHT, BISHOP, QUEEN, KING, BISHOP, KNIGHT, ROOK};
  for (Square s = 0; s < 64; ++s) {
    int r = rank_of(s);
    // Ranks 0 and 1 are White's, 6 and 7 Black's; those between get NO_COLOUR together with EMPTY,
    // the pairing is_empty relies on.
    int colour = r <= 1 ? WHITE : r >= 6 ? BLACK : NO_COLOUR;
    int piece = EMPTY;
    if (r == 1 || r == 6) piece = PAWN;
    if (r == 0 || r == 7) piece = back_rank[file_of(s)];
    set_square(s, piece, colour);
  }
}

namespace {

// After any edit of the board or the rights: the key again matches the board.
void refresh_key() {
  refresh_derived_state();
  position.position_key = compute_key();
}

// A set-up starts a history of its own: nothing before `plies` can be taken back.
void start_history(int plies) {
  // Count and floor are equal, so undo has nothing to take back even when the count is not zero:
  // with 20, records 0 to 19 were never written.
  position.history_count = plies;
  position.history_floor = plies;
}

}  // namespace

void new_game() {
  setup_initial_board();
  position.other_side = BLACK;
  position.side_to_move = WHITE;
  start_history(0);
  position.castle_rights = CASTLE_ALL;
  position.ep_square = NO_SQUARE;
  position.halfmove_clock = 0;
  refresh_key();
}

// Castling rights stay at CASTLE_ALL from new_game; drop_castling_rights clears them. The second
// refresh is needed because the first key describes the full starting board.
void clear_position() {
  new_game();
  for (Square s = 0; s < 64; ++s) empty_square(s);
  refresh_key();
}

void drop_castling_rights() {
  position.castle_rights = 0;
  refresh_key();
}

void place_piece(int piece, int colour, Square s) {
  set_square(s, piece, colour);
  position.history_floor = position.history_count;
  refresh_key();
}

void set_benchmark_position() {
  // 1rb2rk1/p4ppp/1p1qp1n1/3n2N1/2pP4/2P3P1/PPQ2PBP/R1B1R1K1 w - - 0 1, rank 1 first.
  static constexpr const char* Ranks[8] = {"R.B.R.K.", "PPQ..PBP", "..P...P.", "..pP....",
                                           "...n..N.", ".p.qp.n.", "p....ppp", ".rb..rk."};
  for (Square s = 0; s < 64; ++s) {
    char c = Ranks[rank_of(s)][file_of(s)];
    int colour = c == '.' ? NO_COLOUR : (c >= 'a' ? BLACK : WHITE);
    // Lower case is Black: 'q' in the sixth string, index 3, gives square 5 * 8 + 3 = 43 (d6),
    // colour BLACK and letter 'Q'.
    char upper = c >= 'a' ? static_cast<char>(c - 32) : c;
    set_square(s, piece_from_letter(upper), colour);
  }
  position.side_to_move = WHITE;
  position.other_side = BLACK;
  position.castle_rights = 0;
  position.ep_square = NO_SQUARE;
  position.halfmove_clock = 0;
  start_history(20);
  refresh_key();
}

// The key covers the side to move: without a fresh key the table and the book
// would answer for the position with the other side to move.
void set_side_to_move(int side) {
  position.side_to_move = side;
  // Flipping the low bit gives the opponent only if side is WHITE or BLACK.
  position.other_side = side ^ 1;
  start_history(0);
  refresh_key();
}

}  // namespace board
