// Mate, stalemate, repetition and fifty-move detection; "movegen"/"legalgen"; "bench".
#include "console/gameend.h"

#include <cstdio>

#include "board/attack.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"
#include "board/zobrist.h"
#include "console/display.h"

namespace console {

using namespace board;

namespace {

// Tests the position for an end of the game, lists the moves of ply 0 and sets up the bench
// position. Legality is found by trial: make_move returns 0 for a move that cannot stand, and one
// that succeeds is taken back at once, leaving the position as it was. The move list must
// therefore belong to the position on the board.
bool side_has_legal_move() {
  for (int i = ply_begin[0]; i < ply_end[0]; ++i) {
    if (make_move(move_stack[i].move) == 1) {
      unmake_move();
      return true;
    }
  }
  return false;
}

}  // namespace

int check_game_end() {
  position.search_ply = 0;
  generate_moves();
  if (!side_has_legal_move()) {
    // The side to move has lost if in check, so White to move gives 0-1.
    if (king_in_check(position.side_to_move))
      std::printf(position.side_to_move == WHITE ? "0-1 {-Black mates-}\n" : "1-0 {-White mates-}\n");
    else
      std::printf("1/2-1/2 {-Stalemate-}\n");
    return 1;
  }
  if (repetition_count() == 3) {
    std::printf("1/2-1/2 {Draw by repetition}\n");
    return 1;
  }
  // The clock counts single moves, so 100 is fifty by each side. Mate is tested earlier and wins
  // over this draw.
  if (position.halfmove_clock >= 100) {
    std::printf("1/2-1/2 {Draw by fifty move rule}\n");
    return 1;
  }
  return 0;
}

void list_moves(int legal_only) {
  position.search_ply = 0;
  std::printf("\nPossible Moves:\n");
  int count = 0;
  for (int i = ply_begin[0]; i < ply_end[0]; ++i) {
    Move m = move_stack[i].move;
    if (legal_only == 1) {
      if (make_move(m) == 0) continue;
      unmake_move();
    }
    std::printf("%s ", move_to_text(m));
    ++count;
  }
  std::printf("\nTotal Moves: %i\n\n", count);
}

void set_benchmark_position() {
  // 1rb2rk1/p4ppp/1p1qp1n1/3n2N1/2pP4/2P3P1/PPQ2PBP/R1B1R1K1 w - - 0 1, rank 1 first.
  static constexpr const char* Ranks[8] = {"R.B.R.K.", "PPQ..PBP", "..P...P.", "..pP....",
                                           "...n..N.", ".p.qp.n.", "p....ppp", ".rb..rk."};
  for (Square s = 0; s < 64; ++s) {
    char c = Ranks[rank_of(s)][file_of(s)];
    // The dot must be tested first, since it also sorts below 'a' and would pass for White.
    int colour = c == '.' ? NO_COLOUR : (c >= 'a' ? BLACK : WHITE);
    char upper = c >= 'a' ? static_cast<char>(c - 32) : c;
    set_square(s, piece_from_letter(upper), colour);
  }
  position.side_to_move = WHITE;
  position.other_side = BLACK;
  position.castle_rights = 0;
  position.ep_square = NO_SQUARE;
  position.halfmove_clock = 0;
  position.search_ply = 0;
  position.history_count = 20;
  position.history_floor = 20;
  // Computed last, once the board and the state above are final.
  position.position_key = compute_key();
}

}  // namespace console
