// FEN loader: nothing is validated, but nothing is written outside the board or a word.
#include "board/fen.h"

#include <algorithm>
#include <cstdio>

#include "board/coord.h"
#include "board/position.h"
#include "board/zobrist.h"
#include "platform/text.h"

namespace board {

using platform::is_space;

namespace {

constexpr size_t FEN_READ_LIMIT = 256;
// A clock beyond any real game; keeps the counter far from overflow.
constexpr int MAX_HALFMOVE_CLOCK = 10000;

// Returns the index just past the placement field.
size_t read_placement(std::string_view text) {
  int rank = 7, file = 0;
  size_t i = 0;
  for (; i < text.size() && text[i] != ' '; ++i) {
    char c = text[i];
    if (c == '/') {
      --rank;
      file = 0;
    } else if (c >= '0' && c <= '9') {
      file += c - '0';
    } else {
      bool black = c >= 'a' && c <= 'z';
      int piece = piece_from_letter(black ? static_cast<char>(c - 32) : c);
      if (piece != EMPTY && rank >= 0 && file < 8) set_square(rank * 8 + file, piece, black ? BLACK : WHITE);
      ++file;
    }
    if (file > 64) file = 64;  // keep the counter bounded on absurd input
  }
  return i;
}

class Fields {
 public:
  explicit Fields(std::string_view text) : text_(text) {}

  // Next white-space-delimited word, cut to `limit` characters; false when none is left.
  bool word(std::string& out, size_t limit) {
    skip_space();
    if (at_ == text_.size()) return false;
    size_t start = at_;
    while (at_ < text_.size() && !is_space(text_[at_])) ++at_;
    out = std::string(text_.substr(start, std::min(at_ - start, limit)));
    return true;
  }

  // Decimal integer as "%d" reads it; false when no digits follow.
  bool number(int& out) { return platform::read_decimal(text_, at_, out); }

 private:
  void skip_space() {
    while (at_ < text_.size() && is_space(text_[at_])) ++at_;
  }
  std::string_view text_;
  size_t at_ = 0;
};

int castle_rights_of(const std::string& word) {
  int rights = 0;
  if (word.find('K') != std::string::npos) rights |= CASTLE_WHITE_SHORT;
  if (word.find('Q') != std::string::npos) rights |= CASTLE_WHITE_LONG;
  if (word.find('k') != std::string::npos) rights |= CASTLE_BLACK_SHORT;
  if (word.find('q') != std::string::npos) rights |= CASTLE_BLACK_LONG;
  return rights;
}

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

void set_fen(std::string_view text) {
  clear_position();
  Fields fields(text.substr(read_placement(text)));
  std::string word;
  // Missing fields: white to move, no castling, no en-passant square, clocks 0.
  position.castle_rights = 0;
  if (fields.word(word, 5)) {
    position.side_to_move = word[0] == 'w' ? WHITE : BLACK;
    position.other_side = position.side_to_move ^ 1;
    if (fields.word(word, 5)) {
      position.castle_rights = castle_rights_of(word);
      if (fields.word(word, 3) && word[0] != '-' && word.size() >= 2)
        position.ep_square = square_from_text(word[0], word[1]);
    }
  }
  int n = 0;
  if (fields.number(n)) {
    position.halfmove_clock = clamp(n, 0, MAX_HALFMOVE_CLOCK);
    if (fields.number(n)) position.history_count = clamp(n - 1, 0, MAX_SETUP_HISTORY);
  }
  position.history_floor = position.history_count;
  position.position_key = compute_key();
}

int load_fen(const std::string& file_name) {
  clear_position();
  std::FILE* f = std::fopen(file_name.c_str(), "r");
  if (f == nullptr) return 0;
  char buffer[FEN_READ_LIMIT];
  size_t n = std::fread(buffer, 1, FEN_READ_LIMIT, f);
  std::fclose(f);
  set_fen(std::string_view(buffer, n));
  return 1;
}

}  // namespace board
