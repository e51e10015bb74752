// "d", move text and "P@d4" placement.
#include "console/display.h"

#include <cstdio>

#include "board/coord.h"
#include "board/position.h"
#include "board/zobrist.h"

namespace console {

using namespace board;

const char PIECE_LETTERS[8] = ".PNBRQK";

void display_board() {
  std::printf("\n\n");
  for (int rank = 7; rank >= 0; --rank) {
    std::printf("\t%d  ", rank + 1);
    for (int file = 0; file < 8; ++file) {
      const BoardSquare& sq = position.board[rank * 8 + file];
      char c = PIECE_LETTERS[sq.piece];
      if (sq.colour == BLACK) c = static_cast<char>(c + 32);
      std::printf("%c ", c);
    }
    std::printf("\n");
  }
  std::printf("\n\t   a b c d e f g h\n");
  std::printf("\n\n");
}

const char* move_to_text(Move m) {
  static char text[6];
  square_to_text(from_square(m) & 63, text);
  square_to_text(to_square(m) & 63, text + 2);
  text[4] = '\0';
  if (move_flags(m) & MF_PROMOTE) {
    int piece = promote_piece(m);
    text[4] = piece >= KNIGHT && piece <= QUEEN ? static_cast<char>(PIECE_LETTERS[piece] + 32) : 'q';
    text[5] = '\0';
  }
  return text;
}

void place_piece(std::string_view word) {
  char c = word.empty() ? '\0' : word[0];
  int colour = WHITE;
  if (c >= 'a' && c <= 'z') {
    colour = BLACK;
    c = static_cast<char>(c - 32);
  }
  int piece = piece_from_letter(c);
  Square s = word.size() >= 4 ? square_from_text(word[2], word[3]) : NO_SQUARE;
  if (piece == EMPTY || s == NO_SQUARE) {
    std::printf("Invalid syntax\n");
    return;
  }
  set_square(s, piece, colour);
  // Later table and book look-ups must see the edited position.
  position.position_key = compute_key();
}

}  // namespace console
