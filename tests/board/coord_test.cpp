// Co-ordinate text: the shape test and the look-up among generated moves.
#include "board/coord.h"

#include "board/makemove.h"
#include "board/position.h"
#include "support/engine_fixture.h"

using namespace board;
using testing_support::set_position;

// Takes move text through three stages: the shape of the word, a match among the generated moves,
// and the legality of that match. A zero move means that no match was found or that the match is
// illegal. The look-ups read the one global position, so a test that needs another set-up loads it
// first.
class CoordTest : public testing_support::EngineTest {};

TEST_F(CoordTest, ShapeTest) {
  struct Case {
    const char* word;
    int expected;
  } cases[] = {{"", 0},       {"e4", 0},   {"exd5", 0},  {"Nf3", 0},   {"e8=Q", 0}, {"O-O", 0},
               {"a1b2c3", 0}, {"e2e4", 1}, {"e7e8q", 1}, {"abc12", 1}, {"i1a3", 1}, {"e7e8Q", 0}};
  for (const Case& c : cases) EXPECT_EQ(is_coordinate_text(c.word), c.expected) << c.word;
}

TEST_F(CoordTest, FindsGeneratedMovesOnly) {
  Move m = find_coordinate_move("e2e4");
  // Squares count from a1 = 0 along each rank, so e2 is 4 + 8 * 1 = 12 and e4 is 4 + 8 * 3 = 28.
  EXPECT_EQ(from_square(m), 12);
  EXPECT_EQ(to_square(m), 28);
  EXPECT_EQ(move_flags(m), 24);
  EXPECT_EQ(find_coordinate_move("e2e5"), 0u);
  EXPECT_EQ(find_coordinate_move("e7e5"), 0u);
  EXPECT_EQ(find_coordinate_move("e2"), 0u);
  // Characters outside a..h / 1..8 name no square (they must not wrap to a2a3).
  EXPECT_EQ(find_coordinate_move("i1a3"), 0u);
  EXPECT_EQ(find_coordinate_move("a0a3"), 0u);
  EXPECT_NE(find_coordinate_move("e1g1"), 0u) << "castling is generated from the rights";
  EXPECT_EQ(parse_coordinate_move("e1g1"), 0u);
}

TEST_F(CoordTest, PromotionLetterChoosesThePiece) {
  set_position("4k3/P7/8/8/8/8/8/4K3 w - - 0 1");
  struct Case {
    const char* text;
    int piece;
  } cases[] = {{"a7a8", QUEEN},   {"a7a8q", QUEEN}, {"a7a8n", KNIGHT},
               {"a7a8b", BISHOP}, {"a7a8r", ROOK},  {"a7a8k", QUEEN}};
  // No letter, or a letter such as k that names no promotion piece, gives a queen.
  for (const Case& c : cases) EXPECT_EQ(promote_piece(find_coordinate_move(c.text)), c.piece) << c.text;
}

TEST_F(CoordTest, PinnedPieceIsFoundButNotLegal) {
  set_position("4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1");
  HashKey key = position.position_key;
  EXPECT_NE(find_coordinate_move("e2c3"), 0u);
  EXPECT_EQ(parse_coordinate_move("e2c3"), 0u);
  EXPECT_NE(parse_coordinate_move("e1d1"), 0u);
  // Asking about legality must leave no trace in the key or the history.
  EXPECT_EQ(position.position_key, key);
  EXPECT_EQ(position.history_count, 0);
}
