// Attack predicates: pawn edges, blockers, kings as blockers, off-board targets.
#include "board/attack.h"

#include "board/coord.h"
#include "board/position.h"
#include "support/engine_fixture.h"

using namespace board;
using testing_support::set_position;

namespace {

Square sq(const char* t) { return square_from_text(t[0], t[1]); }

struct AttackCase {
  const char* fen;
  const char* target;
  int colour;
  int attacked;
};

}  // namespace

class AttackTest : public testing_support::EngineTest {};

TEST_F(AttackTest, SquareAttacked) {
  const AttackCase cases[] = {
      {"8/8/8/8/8/8/P7/8 w - - 0 1", "b3", WHITE, 1},
      {"8/8/8/8/8/8/P7/8 w - - 0 1", "h2", WHITE, 0},  // 8 + 7 would wrap
      {"8/8/8/8/8/8/7P/8 w - - 0 1", "g3", WHITE, 1},
      {"8/8/8/8/8/8/7P/8 w - - 0 1", "a4", WHITE, 0},  // 15 + 9 would wrap
      {"8/4p3/8/8/8/8/8/8 w - - 0 1", "d6", BLACK, 1},
      {"8/4p3/8/8/8/8/8/8 w - - 0 1", "f6", BLACK, 1},
      {"8/4p3/8/8/8/8/8/8 w - - 0 1", "e6", BLACK, 0},
      {"8/8/8/8/n7/8/8/R7 w - - 0 1", "a4", WHITE, 1},  // occupied target is reached
      {"8/8/8/8/N7/8/8/R7 w - - 0 1", "a4", WHITE, 1},
      {"8/8/8/8/n7/8/8/R7 w - - 0 1", "a5", WHITE, 0},  // blocked behind it
      {"8/8/8/8/8/8/8/R2k4 w - - 0 1", "d1", WHITE, 1},
      {"8/8/8/8/8/8/8/R2k4 w - - 0 1", "e1", WHITE, 0},  // kings block like any piece
      {"8/8/8/8/8/5N2/8/8 w - - 0 1", "g1", WHITE, 1},
      {"8/8/8/8/8/8/8/8 w - - 0 1", "e4", BLACK, 0},
  };
  for (const AttackCase& c : cases) {
    set_position(c.fen);
    EXPECT_EQ(square_attacked(sq(c.target), c.colour), c.attacked) << c.fen << " " << c.target;
  }
}

TEST_F(AttackTest, KingInCheck) {
  set_position("4k3/8/8/8/8/8/8/4R1K1 b - - 0 1");
  EXPECT_EQ(king_in_check(BLACK), 1);
  EXPECT_EQ(king_in_check(WHITE), 0);
  set_position("8/8/8/8/8/8/8/4R3 b - - 0 1");
  EXPECT_EQ(king_in_check(BLACK), 0) << "no king, never in check";
}

TEST_F(AttackTest, PieceAttacksSquare) {
  struct Case {
    const char* fen;
    const char* from;
    int to;
    int expected;
  };
  const Case cases[] = {
      {"8/8/8/4P3/8/8/8/8 w - - 0 1", "e5", sq("d6"), 1},    // empty diagonal counts
      {"8/8/8/4P3/8/8/8/8 w - - 0 1", "e5", sq("e6"), 0},    // never a push
      {"8/8/8/8/8/5N2/8/6N1 w - - 0 1", "g1", sq("f3"), 0},  // own piece
      {"8/8/8/8/8/5n2/8/6N1 w - - 0 1", "g1", sq("f3"), 1},
      {"8/8/8/8/8/8/8/6N1 w - - 0 1", "g1", sq("f3"), 1},
      {"8/8/8/8/8/8/8/6N1 w - - 0 1", "g1", 64, 0},
      {"8/8/8/8/8/8/8/6N1 w - - 0 1", "g1", -1, 0},
      {"8/8/8/8/8/8/8/Q5N1 w - - 0 1", "a1", 200, 0},
      {"8/8/8/8/8/8/8/6N1 w - - 0 1", "e4", sq("f3"), 0},  // empty from-square
  };
  for (const Case& c : cases) {
    set_position(c.fen);
    EXPECT_EQ(piece_attacks_square(sq(c.from), c.to), c.expected) << c.fen << " " << c.from << " " << c.to;
  }
}
