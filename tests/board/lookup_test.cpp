// The one-square move lookup against the full generation it stands in for.
#include <string>
#include <vector>

#include "board/coord.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"
#include "support/engine_fixture.h"

using namespace board;
using testing_support::set_position;

namespace {

class LookupTest : public testing_support::EngineTest {};

// Every from/to pair of the board, with and without each promotion letter.
void expect_same_answers(const char* fen) {
  const char* suffixes[] = {"", "n", "b", "r", "q", "x"};
  for (Square from = 0; from < 64; ++from)
    for (Square to = 0; to < 64; ++to)
      for (const char* suffix : suffixes) {
        char text[4];
        square_to_text(from, text);
        square_to_text(to, text + 2);
        std::string word = std::string(text, 4) + suffix;
        Move full = find_coordinate_move(word);
        ASSERT_EQ(lookup_coordinate_move(word), full) << fen << " " << word;
      }
}

}  // namespace

TEST_F(LookupTest, EveryTextFindsTheMoveFullGenerationFinds) {
  const char* fens[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",  // promotions both ways
      "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
      "8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1",                            // en passant
      "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",  // en passant from e5 only
      "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1",
      "8/8/8/8/8/8/8/8 w KQkq - 0 1",  // castling rights without king or rooks
  };
  for (const char* fen : fens) {
    set_position(fen);
    expect_same_answers(fen);
  }
  // Short and malformed words.
  new_game();
  for (const char* word : {"", "e2", "e2e", "z9e4", "e2e9"})
    EXPECT_EQ(lookup_coordinate_move(word), find_coordinate_move(word)) << word;
}
