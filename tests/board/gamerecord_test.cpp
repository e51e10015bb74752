// Game records read back from the history stack, and their PGN text.
#include "board/gamerecord.h"

#include <string>

#include "board/coord.h"
#include "board/fen.h"
#include "board/makemove.h"
#include "board/position.h"
#include "board/zobrist.h"
#include "support/engine_fixture.h"

using namespace board;

namespace {

// Plays moves on the global position, reads them back as a game record and compares the PGN made
// from it. The record covers the moves since the last set-up, so each test plays or sets up first
// and records afterwards. Moves are made without asking whether the game is over, which lets a
// test play on past a repetition. A failed assertion in here leaves only this helper, and the
// calling test goes on.
void play(std::initializer_list<const char*> moves) {
  for (const char* m : moves) ASSERT_EQ(make_move(find_coordinate_move(m)), 1) << m;
}

PgnTags fixed_tags() {
  PgnTags tags;
  // The quotes and the backslash are there to show that tag values are escaped. Site and round
  // stay unset, so their defaults show in the text.
  tags.event = "Test \"quoted\" \\ game";
  tags.date = "2002.11.29";
  tags.white = "Glimmerdrake 5.00";
  tags.black = "Player";
  return tags;
}

}  // namespace

class GameRecordTest : public testing_support::EngineTest {};

TEST_F(GameRecordTest, FinishedGameFromTheInitialPosition) {
  play({"f2f3", "e7e5", "g2g4", "d8h4"});
  std::string fen = position_fen();
  int count = position.history_count;
  GameRecord r = record_game(game_result());
  EXPECT_EQ(position_fen(), fen) << "the position is the same on return";
  EXPECT_EQ(position.history_count, count);
  // Reading the moves back must also leave the stored key in step with the board.
  EXPECT_EQ(position.position_key, compute_key());
  EXPECT_EQ(pgn_text(r, fixed_tags()),
            "[Event \"Test \\\"quoted\\\" \\\\ game\"]\n[Site \"?\"]\n[Date \"2002.11.29\"]\n[Round \"-\"]\n"
            "[White \"Glimmerdrake 5.00\"]\n[Black \"Player\"]\n[Result \"0-1\"]\n\n"
            "1. f3 e5 2. g4 Qh4# {-Black mates-} 0-1\n\n");
}

// A set-up with Black to move numbers the moves from its own full-move number and
// names its position; moves before the set-up are not part of the game.
TEST_F(GameRecordTest, GameInProgressFromASetUp) {
  play({"e2e4"});
  // Discards e2e4 from the record. With Black to move at 20, the text has to open with "20..." and
  // White's reply becomes move 21.
  set_fen("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 20");
  play({"e8c8", "e1g1", "d8d1"});
  GameRecord r = record_game(GameResult::None);
  EXPECT_EQ(r.start_fen, "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 20");
  EXPECT_EQ(
      pgn_text(r, PgnTags()),
      "[Event \"?\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n[Round \"-\"]\n[White \"?\"]\n[Black \"?\"]\n"
      "[Result \"*\"]\n[SetUp \"1\"]\n[FEN \"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 20\"]\n\n"
      "20... O-O-O 21. O-O Rd1 *\n\n");
  place_piece(PAWN, WHITE, 8);  // a2: a set-up of its own
  EXPECT_EQ(record_game(GameResult::None).moves.size(), 0u);
}

TEST_F(GameRecordTest, LongGamesWrapBeforeEightyCharacters) {
  for (int i = 0; i < 10; ++i) play({"g1f3", "g8f6", "f3g1", "f6g8"});
  std::string text = pgn_text(record_game(GameResult::None), PgnTags());
  size_t moves = text.find("\n\n") + 2;
  int lines = 0;
  // Goes line by line through the move text and stops at the empty line that ends it, where end
  // equals at.
  for (size_t at = moves, end; (end = text.find('\n', at)) != std::string::npos && end > at; at = end + 1) {
    EXPECT_LE(end - at, 79u);
    EXPECT_NE(text[at], ' ');
    ++lines;
  }
  // Forty plies need more than one line; a single line would mean that no wrapping was tested.
  EXPECT_GT(lines, 1);
  EXPECT_NE(text.find("20. Ng1 Ng8 *\n\n"), std::string::npos);
}
