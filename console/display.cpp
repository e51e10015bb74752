// "d", "movegen"/"legalgen" and "P@d4" placement.
#include "console/display.h"

#include <cstdio>

#include "board/coord.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"

namespace console {

using namespace board;

// Prints the board and the moves of ply 0 as text, and turns a typed placement such as "P@d4" into
// a piece on the shared position. The listing generates nothing: move_stack must already hold the
// current position's moves between ply_begin[0] and ply_end[0].
void display_board() {
  std::printf("\n\n");
  for (int rank = 7; rank >= 0; --rank) {
    std::printf("\t%d  ", rank + 1);
    for (int file = 0; file < 8; ++file) {
      const BoardSquare& sq = position.board[rank * 8 + file];
      char c = PIECE_LETTERS[sq.piece];
      // Adding 32 turns an ASCII capital into its small letter: 'N' (78) becomes 'n' (110).
      if (sq.colour == BLACK) c = static_cast<char>(c + 32);
      std::printf("%c ", c);
    }
    std::printf("\n");
  }
  std::printf("\n\t   a b c d e f g h\n");
  std::printf("\n\n");
}

void list_moves(int legal_only) {
  std::printf("\nPossible Moves:\n");
  int count = 0;
  for (int i = ply_begin[0]; i < ply_end[0]; ++i) {
    Move m = move_stack[i].move;
    if (legal_only == 1) {
      // A return of 0 means the move did not stand, so nothing is taken back.
      if (make_move(m) == 0) continue;
      unmake_move();
    }
    std::printf("%s ", move_to_text(m));
    ++count;
  }
  std::printf("\nTotal Moves: %i\n\n", count);
}

bool place_piece(std::string_view word) {
  char c = word.empty() ? '\0' : word[0];
  int colour = WHITE;
  if (c >= 'a' && c <= 'z') {
    colour = BLACK;
    c = static_cast<char>(c - 32);
  }
  int piece = piece_from_letter(c);
  // Only "X@sq" is a placement: a stray "@" in a mistyped move ("Bxd3@") must not
  // put a piece on the board.
  bool shaped = word.size() == 4 && word[1] == '@';
  Square s = shaped ? square_from_text(word[2], word[3]) : NO_SQUARE;
  if (piece == EMPTY || s == NO_SQUARE) {
    std::printf("Invalid syntax\n");
    return false;
  }
  // The qualifier is needed: unqualified, the name would find this function itself.
  board::place_piece(piece, colour, s);
  return true;
}

}  // namespace console
