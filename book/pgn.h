// A character-level PGN scanner: skips tag sections and move numbers and hands out
// the move tokens of one game after another. Not a full PGN parser: it suits the
// plain export form (tags, numbered moves, result).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace book {

// Buffered bytes of an open file with a few bytes of look-ahead, so that looking
// for the result behind a move never has to seek (and works on pipes too).
class PgnStream {
 public:
  explicit PgnStream(std::FILE* file) : file_(file) {}
  PgnStream(const PgnStream&) = delete;
  PgnStream& operator=(const PgnStream&) = delete;

  // The next byte, or EOF.
  int get() {
    if (pos_ == end_ && !fill(1)) return EOF;
    return buffer_[pos_++];
  }
  // The byte `ahead` places past the next one without consuming it, or EOF.
  int peek(size_t ahead = 0);

 private:
  static constexpr size_t BUFFER_SIZE = 1 << 16;
  bool fill(size_t wanted);

  std::FILE* file_;
  size_t pos_ = 0, end_ = 0;
  bool at_eof_ = false;
  unsigned char buffer_[BUFFER_SIZE];
};

constexpr int PGN_TOKEN_SIZE = 15;

struct PgnReader {
  explicit PgnReader(std::FILE* file) : stream(file) {}

  PgnStream stream;
  int64_t bracket_depth = 0;  // wide enough for any file: it is never clamped
  bool in_moves = false;
  int moves_in_pair = 0;
  int token_length = 0;
  bool token_too_long = false;
  char token[PGN_TOKEN_SIZE + 1] = {};
};

// Moves to the next game's first '['; false when the file holds no further game.
bool pgn_next_game(PgnReader& reader);
// The next move token of the game, valid until the next call; false at the end of
// the file. A token longer than the buffer comes back empty, which no move parser
// accepts.
bool pgn_next_token(PgnReader& reader, std::string_view& token);
// True when the game's move text is over behind the token just read: the end of the
// file, a result (1-0, 0-1, 1/2-1/2 or *) or a brace comment. Only separators are
// consumed, which the token scanner would skip anyway.
bool game_ends_ahead(PgnReader& reader);

}  // namespace book
