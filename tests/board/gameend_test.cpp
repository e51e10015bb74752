// The game-end test and the result lines the front-ends print for it.
#include "board/gameend.h"

#include <string>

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
