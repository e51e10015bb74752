// The game-end test and the result lines the front-ends print for it.
#include "board/gameend.h"

#include <string>
#include <vector>

#include "board/coord.h"
#include "board/makemove.h"
#include "board/position.h"
#include "support/engine_fixture.h"

using namespace board;
using testing_support::set_position;

namespace {

// The line a front-end prints for the position in play, line end included.
std::string end_line() {
  GameResult r = game_result();
  return r == GameResult::None ? "" : std::string(result_text(r)) + "\n";
}

}  // namespace

class GameEndTest : public testing_support::EngineTest {};

TEST_F(GameEndTest, GameEndLines) {
  struct Case {
    const char* fen;
    const char* line;
    int over;
  } cases[] = {
      {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", "0-1 {-Black mates-}\n", 1},
      {"3R2k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", "1-0 {-White mates-}\n", 1},
      {"8/8/8/8/8/1q6/2k5/K7 w - - 0 1", "1/2-1/2 {-Stalemate-}\n", 1},
      {"4k3/8/8/8/8/8/8/R3K3 w - - 100 80", "1/2-1/2 {Draw by fifty move rule}\n", 1},
      {"4k3/8/8/8/8/8/8/R3K3 w - - 99 80", "", 0},
      {"3R2k1/5ppp/8/8/8/8/8/6K1 b - - 100 80", "1-0 {-White mates-}\n", 1},
  };
  for (const Case& c : cases) {
    set_position(c.fen);
    EXPECT_EQ(end_line(), c.line) << c.fen;
    EXPECT_EQ(game_result() != GameResult::None, c.over == 1) << c.fen;
  }
}

TEST_F(GameEndTest, ThreefoldRepetition) {
  const char* cycle[4] = {"g1f3", "g8f6", "f3g1", "f6g8"};
  auto play = [](const char* m) { ASSERT_EQ(make_move(find_coordinate_move(m)), 1); };
  for (int i = 0; i < 8; ++i) play(cycle[i % 4]);
  EXPECT_EQ(game_result(), GameResult::None);
  for (int i = 0; i < 4; ++i) play(cycle[i]);
  EXPECT_EQ(end_line(), "1/2-1/2 {Draw by repetition}\n");
}

namespace {

// Plays the moves of a game that is not over before any of them.
void play_all(const std::vector<const char*>& moves) {
  for (const char* m : moves) {
    ASSERT_EQ(game_result(), GameResult::None) << "over before " << m;
    ASSERT_EQ(make_move(find_coordinate_move(m)), 1) << m;
  }
}

}  // namespace

// Queen and rook trade squares in eight plies and trade back in eight more, by
// other squares: the same squares are occupied every eight plies, so the
// occupancy walk of the search counts a repetition, but the game has not
// repeated. Only the fourth occurrence of the true position is a draw.
TEST_F(GameEndTest, PiecesThatTradeSquaresAreNoRepetition) {
  set_position("7k/5ppp/8/8/8/4K3/8/QR6 w - - 0 1");
  const std::vector<const char*> swap = {"a1a2", "h8g8", "b1a1", "g8h8", "a2b2", "h8g8", "b2b1", "g8h8"};
  const std::vector<const char*> back = {"b1c1", "h8g8", "a1b1", "g8h8", "c1c3", "h8g8", "c3a1", "g8h8"};
  for (int cycle = 0; cycle < 3; ++cycle) play_all(cycle % 2 == 0 ? swap : back);
  EXPECT_EQ(repetition_count(), 3) << "the search's test, unchanged, sees squares only";
  EXPECT_EQ(key_repetition_count(), 1);
  EXPECT_EQ(game_result(), GameResult::None);
  play_all(back);
  play_all(swap);
  play_all({"b1c1", "h8g8", "a1b1", "g8h8", "c1c3", "h8g8", "c3a1"});
  EXPECT_EQ(key_repetition_count(), 2) << "black to move, seen after plies 15 and 31";
  EXPECT_EQ(game_result(), GameResult::None);
  play_all({"g8h8"});
  EXPECT_EQ(key_repetition_count(), 3) << "the start, after plies 16, 32 and 48";
  EXPECT_EQ(end_line(), "1/2-1/2 {Draw by repetition}\n");
}

// Castling rights belong to the position: the start's placement without them is
// a position of its own, which then repeats by itself.
TEST_F(GameEndTest, RightsAreAPartOfTheRepeatedPosition) {
  play_all({"g1f3", "g8f6", "h1g1", "h8g8", "g1h1", "g8h8", "f3g1", "f6g8"});
  EXPECT_EQ(position.castle_rights, CASTLE_WHITE_LONG | CASTLE_BLACK_LONG);
  EXPECT_EQ(repetition_count(), 1);
  EXPECT_EQ(key_repetition_count(), 0);
  for (int i = 0; i < 2; ++i) play_all({"g1f3", "g8f6", "f3g1", "f6g8"});
  EXPECT_EQ(key_repetition_count(), 2);
  EXPECT_EQ(game_result(), GameResult::None);
  play_all({"g1f3", "g8f6"});
  EXPECT_EQ(key_repetition_count(), 3) << "both knights out without the short rights: plies 6, 10, 14";
  EXPECT_EQ(game_result(), GameResult::Repetition);
}

// A set-up starts the walk afresh: the moves before it are not the game's.
TEST_F(GameEndTest, RepetitionStopsAtTheSetUp) {
  for (int i = 0; i < 2; ++i) play_all({"g1f3", "g8f6", "f3g1", "f6g8"});
  place_piece(PAWN, WHITE, 16);  // a3
  place_piece(EMPTY, NO_COLOUR, 16);
  play_all({"g1f3", "g8f6", "f3g1", "f6g8"});
  EXPECT_EQ(key_repetition_count(), 1);
}

TEST_F(GameEndTest, InsufficientMaterial) {
  struct Case {
    const char* fen;
    bool dead;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", true},      {"4k3/8/8/8/8/8/8/4KN2 b - - 0 1", true},
      {"4k3/8/8/8/8/8/8/4KB2 w - - 0 1", true},     {"4kb2/8/8/8/8/8/8/4K3 w - - 0 1", true},
      {"4kb2/8/8/8/8/8/8/4K1B1 w - - 0 1", true},    // f8 and g1: both dark
      {"4k1b1/8/8/8/8/8/8/4K1B1 w - - 0 1", false},  // g8 light, g1 dark
      {"4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", false},   // a bishop pair can mate
      {"4k3/8/8/8/8/8/8/B1B1K3 w - - 0 1", true},    // two bishops, one colour
      {"4kn2/8/8/8/8/8/8/4KN2 w - - 0 1", false},   {"4kn2/8/8/8/8/8/8/4KB2 w - - 0 1", false},
      {"4k3/8/8/8/8/8/8/3NKN2 w - - 0 1", false},   {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", false},
      {"4k3/8/8/8/8/8/8/4KR2 w - - 0 1", false},    {"4k3/8/8/8/8/8/8/4KQ2 w - - 0 1", false},
  };
  for (const Case& c : cases) {
    set_position(c.fen);
    EXPECT_EQ(end_line(), c.dead ? "1/2-1/2 {Insufficient material}\n" : "") << c.fen;
  }
  set_position("k7/8/1Q6/8/8/8/8/K7 w - - 0 1");
  ASSERT_EQ(make_move(find_coordinate_move("b6c7")), 1);
  EXPECT_EQ(end_line(), "1/2-1/2 {-Stalemate-}\n") << "a stalemate is named as one";
  set_position("4k3/8/8/8/8/8/8/3qK3 w - - 0 1");
  ASSERT_EQ(make_move(find_coordinate_move("e1d1")), 1);
  EXPECT_EQ(end_line(), "1/2-1/2 {Insufficient material}\n") << "the capture that leaves bare kings";
}
