// Position state: the initial set-up, new game and the empty board.
#include "board/position.h"

#include "board/zobrist.h"
#include "search/tt.h"

namespace board {

Position position;
MoveEntry move_stack[MOVE_STACK_SIZE];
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

void setup_initial_board() {
  static constexpr int back_rank[8] = {ROOK, KNIGHT, BISHOP, QUEEN, KING, BISHOP, KNIGHT, ROOK};
  for (Square s = 0; s < 64; ++s) {
    int r = rank_of(s);
    int colour = r <= 1 ? WHITE : r >= 6 ? BLACK : NO_COLOUR;
    int piece = EMPTY;
    if (r == 1 || r == 6) piece = PAWN;
    if (r == 0 || r == 7) piece = back_rank[file_of(s)];
    set_square(s, piece, colour);
  }
}

void new_game(int clear_table) {
  setup_initial_board();
  if (clear_table == 1) search::tt_clear();
  position.other_side = BLACK;
  position.side_to_move = WHITE;
  position.search_ply = 0;
  position.history_count = 0;
  position.history_floor = 0;
  position.castle_rights = CASTLE_ALL;
  position.ep_square = NO_SQUARE;
  position.halfmove_clock = 0;
  position.position_key = compute_key();
}

void clear_board() {
  for (Square s = 0; s < 64; ++s) empty_square(s);
}

}  // namespace board
