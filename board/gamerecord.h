// The game since its last set-up, in the notation of a PGN file: the start
// position, the moves in SAN and the result.
#pragma once

#include <string>
#include <vector>

#include "board/gameend.h"

namespace board {

struct GameRecord {
  std::string start_fen;  // the position the first move was played from
  bool set_up = false;    // false when that is the initial position
  int first_move_number = 1;
  bool black_first = false;
  std::vector<std::string> moves;  // SAN
  std::string result = "*";        // 1-0, 0-1, 1/2-1/2 or * while the game goes on
  std::string ending;              // the comment of the result line, such as {-White mates-}
};

// The record of the moves played since the last set-up, ended by `result`
// (None for a game still going on). The moves are taken back and played again
// to write them; the position is the same on return.
GameRecord record_game(GameResult result);

// The tag values a PGN game needs besides its result.
struct PgnTags {
  std::string event = "?", site = "?", date = "????.??.??", round = "-", white = "?", black = "?";
};

// The game in PGN export form: the seven tag roster, SetUp and FEN after a set-up,
// the numbered moves in lines of at most 79 characters, the ending as a comment,
// the result, and an empty line.
std::string pgn_text(const GameRecord& record, const PgnTags& tags);

}  // namespace board
