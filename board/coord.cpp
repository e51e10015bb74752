// Co-ordinate move entry: a text only ever selects a generated move.
#include "board/coord.h"

#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"

namespace board {

int is_coordinate_text(std::string_view word) {
  if (word.empty()) return 0;
  int letters = 0, digits = 0;
  for (char c : word) {
    if ((c >= 'A' && c <= 'Z') || c == 'x' || c == '=') return 0;
    if (c >= 'a' && c <= 'z') ++letters;
    if (c >= '0' && c <= '9') ++digits;
  }
  return letters >= 2 && digits == 2 ? 1 : 0;
}

// Characters outside a..h / 1..8 name no square, so "i1a3" can never become a2a3.
Square square_from_text(char file, char rank) {
  if (file < 'a' || file > 'h' || rank < '1' || rank > '8') return NO_SQUARE;
  return (file - 'a') + (rank - '1') * 8;
}

void square_to_text(Square s, char* out) {
  out[0] = static_cast<char>('a' + s % 8);
  out[1] = static_cast<char>('1' + s / 8);
}

const char PIECE_LETTERS[8] = ".PNBRQK";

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

namespace {

// The first entry of ply 0's slice from `from` to `to`; a promotion letter steps to
// the knight, bishop, rook or queen entry that follows it.
Move match_generated(std::string_view text, Square from, Square to) {
  for (int i = ply_begin[0]; i < ply_end[0]; ++i) {
    Move m = move_stack[i].move;
    if (from_square(m) != from || to_square(m) != to) continue;
    if (move_flags(m) & MF_PROMOTE) {
      char choice = text.size() > 4 ? text[4] : '\0';
      int offset = choice == 'n' ? 0 : choice == 'b' ? 1 : choice == 'r' ? 2 : 3;
      if (i + offset < ply_end[0]) m = move_stack[i + offset].move;
    }
    return m;
  }
  return 0;
}

}  // namespace

Move find_coordinate_move(std::string_view text) {
  generate_moves(0);
  if (text.size() < 4) return 0;
  Square from = square_from_text(text[0], text[1]);
  Square to = square_from_text(text[2], text[3]);
  if (from == NO_SQUARE || to == NO_SQUARE) return 0;
  return match_generated(text, from, to);
}

Move lookup_coordinate_move(std::string_view text) {
  if (text.size() < 4) return 0;
  Square from = square_from_text(text[0], text[1]);
  Square to = square_from_text(text[2], text[3]);
  if (from == NO_SQUARE || to == NO_SQUARE) return 0;
  generate_moves_from(0, from);
  return match_generated(text, from, to);
}

Move parse_coordinate_move(std::string_view text) {
  Move m = find_coordinate_move(text);
  if (m == 0 || make_move(m) == 0) return 0;
  unmake_move();
  return m;
}

}  // namespace board
