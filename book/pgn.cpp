// PGN scanning one byte at a time: brackets are counted everywhere, a dot opens the
// moves after a move number, and two tokens close the pair again.
#include "book/pgn.h"

#include <cstring>

namespace book {

namespace {

// Tabs are deliberately not separators: the export form never holds them.
bool is_separator(int c) { return c == ' ' || c == '\n' || c == '\r'; }

void clear_token(PgnReader& r) {
  r.token_length = 0;
  r.token_too_long = false;
}

void add_to_token(PgnReader& r, int c) {
  if (r.token_length == PGN_TOKEN_SIZE) {
    r.token_too_long = true;  // drained to its separator, never stored
    return;
  }
  r.token[r.token_length++] = static_cast<char>(c);
  r.token[r.token_length] = '\0';
}

std::string_view end_token(PgnReader& r) {
  if (++r.moves_in_pair == 2) {
    r.moves_in_pair = 0;
    r.in_moves = false;  // the next move number is skipped up to its dot
  }
  std::string_view token = r.token_too_long ? std::string_view() : std::string_view(r.token, r.token_length);
  clear_token(r);
  return token;
}

bool bytes_ahead_are(PgnStream& s, const char* text) {
  for (size_t i = 0; text[i] != '\0'; ++i)
    if (s.peek(i) != static_cast<unsigned char>(text[i])) return false;
  return true;
}

}  // namespace

bool PgnStream::fill(size_t wanted) {
  if (end_ - pos_ >= wanted) return true;
  std::memmove(buffer_, buffer_ + pos_, end_ - pos_);
  end_ -= pos_;
  pos_ = 0;
  while (end_ < wanted && !at_eof_) {
    size_t got = std::fread(buffer_ + end_, 1, BUFFER_SIZE - end_, file_);
    if (got == 0) at_eof_ = true;
    end_ += got;
  }
  return end_ >= wanted;
}

int PgnStream::peek(size_t ahead) {
  if (ahead >= BUFFER_SIZE || !fill(ahead + 1)) return EOF;
  return buffer_[pos_ + ahead];
}

bool pgn_next_game(PgnReader& r) {
  for (int c = r.stream.get(); c != EOF; c = r.stream.get()) {
    if (c != '[') continue;
    r.bracket_depth = 1;
    r.in_moves = false;
    r.moves_in_pair = 0;
    clear_token(r);
    return true;
  }
  return false;
}

bool pgn_next_token(PgnReader& r, std::string_view& token) {
  for (int c = r.stream.get(); c != EOF; c = r.stream.get()) {
    if (c == '[') ++r.bracket_depth;
    else if (c == ']') --r.bracket_depth;
    else if (r.bracket_depth != 0) continue;
    else if (c == '.') {
      r.in_moves = true;
      clear_token(r);
    } else if (!r.in_moves) continue;
    else if (!is_separator(c)) add_to_token(r, c);
    else if (r.token_length > 0) {
      token = end_token(r);
      return true;
    }
  }
  return false;
}

bool game_ends_ahead(PgnReader& r) {
  PgnStream& s = r.stream;
  if (s.peek(2) == EOF) return true;  // fewer than three bytes left
  while (is_separator(s.peek())) s.get();
  int first = s.peek();
  if (first == EOF || first == '{' || first == '*') return true;
  return bytes_ahead_are(s, "1-0") || bytes_ahead_are(s, "0-1") || bytes_ahead_are(s, "1/2-1/2");
}

}  // namespace book
