// FEN text is checked on a board of its own before the position in play is
// replaced, so a refused set-up leaves the game as it was.
#include "protocol/setup.h"

#include <algorithm>
#include <string>

#include "board/fen.h"
#include "board/types.h"
#include "platform/text.h"

namespace protocol {

namespace {

using platform::is_space;

// Counters beyond any real game.
constexpr int MAX_CLOCK = 100000;

// The placement field as 64 letters, a1 first; '.' for an empty square.
bool read_board(std::string_view placement, char squares[64]) {
  int rank = 7, file = 0;
  for (char c : placement) {
    if (c == '/') {
      if (file != 8 || rank == 0) return false;
      --rank;
      file = 0;
    } else if (c >= '1' && c <= '8') {
      for (int n = c - '0'; n > 0; --n) {
        if (file >= 8) return false;
        squares[rank * 8 + file++] = '.';
      }
    } else {
      char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
      if (board::piece_from_letter(upper) == board::EMPTY || file >= 8) return false;
      squares[rank * 8 + file++] = c;
    }
  }
  return rank == 0 && file == 8;
}

char at(const char squares[64], int file, int rank) {
  return file < 0 || file > 7 || rank < 0 || rank > 7 ? '\0' : squares[rank * 8 + file];
}

// Next blank-delimited field of the text, from pos on.
std::string_view field(std::string_view text, size_t& pos) {
  while (pos < text.size() && is_space(static_cast<unsigned char>(text[pos]))) ++pos;
  size_t start = pos;
  while (pos < text.size() && !is_space(static_cast<unsigned char>(text[pos]))) ++pos;
  return text.substr(start, pos - start);
}

std::string castling_kept(std::string_view rights, const char squares[64]) {
  struct Right {
    char letter, king, rook;
    int king_square, rook_square;
  };
  const Right all[4] = {
      {'K', 'K', 'R', 4, 7}, {'Q', 'K', 'R', 4, 0}, {'k', 'k', 'r', 60, 63}, {'q', 'k', 'r', 60, 56}};
  std::string kept;
  for (const Right& r : all)
    if (rights.find(r.letter) != std::string_view::npos && squares[r.king_square] == r.king &&
        squares[r.rook_square] == r.rook)
      kept.push_back(r.letter);
  return kept.empty() ? "-" : kept;
}

std::string en_passant_kept(std::string_view text, const char squares[64], bool white_to_move) {
  if (text.size() != 2 || text[0] < 'a' || text[0] > 'h') return "-";
  int file = text[0] - 'a';
  int rank = white_to_move ? 5 : 2;
  if (text[1] != '1' + rank) return "-";
  int passed = white_to_move ? rank - 1 : rank + 1;
  bool sound = at(squares, file, rank) == '.' && at(squares, file, passed) == (white_to_move ? 'p' : 'P');
  return sound ? std::string(text) : "-";
}

}  // namespace

bool set_sound_position(std::string_view fen) {
  size_t pos = 0;
  std::string_view placement = field(fen, pos);
  char squares[64];
  if (placement.empty() || !read_board(placement, squares)) return false;
  std::string_view side = field(fen, pos);
  if (side != "w" && side != "b") return false;
  bool white_to_move = side == "w";
  std::string_view castling = field(fen, pos);
  std::string_view en_passant = field(fen, pos);
  std::string text(placement);
  text += white_to_move ? " w " : " b ";
  text += castling_kept(castling, squares);
  text += ' ';
  text += en_passant_kept(en_passant, squares, white_to_move);
  // The counters as plain numbers in range: the loader takes one from the move
  // number, which must not be the smallest int.
  int halfmove = 0, fullmove = 1;
  std::string_view number = field(fen, pos);
  size_t at = 0;
  platform::read_decimal(number, at, halfmove);
  number = field(fen, pos);
  at = 0;
  platform::read_decimal(number, at, fullmove);
  text += ' ' + std::to_string(std::clamp(halfmove, 0, MAX_CLOCK)) + ' ' +
          std::to_string(std::clamp(fullmove, 1, MAX_CLOCK));
  // The board's own check decides soundness (kings, pawns, the side not to move
  // not in check) and keeps the position in play when it refuses.
  return board::set_sound_fen(text) == board::FenFault::None;
}

}  // namespace protocol
