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

namespace {

// The pinned pieces by walking each line out from the king: an own piece first,
// then an enemy piece that moves along that line.
Bitboard walked_pins(Square k, int side) {
  static const int steps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  Bitboard pinned = 0;
  for (int d = 0; d < 8; ++d) {
    int f = file_of(k), r = rank_of(k);
    Square own = NO_SQUARE;
    for (;;) {
      f += steps[d][0];
      r += steps[d][1];
      if (f < 0 || f > 7 || r < 0 || r > 7) break;
      const BoardSquare& b = position.board[r * 8 + f];
      if (b.piece == EMPTY) continue;
      if (own == NO_SQUARE && b.colour == side) {
        own = r * 8 + f;
        continue;
      }
      bool slider = b.piece == QUEEN || b.piece == (d < 4 ? ROOK : BISHOP);
      if (own != NO_SQUARE && b.colour != side && slider) pinned |= bit(own);
      break;
    }
  }
  return pinned;
}

}  // namespace

TEST_F(AttackTest, PinsAndCheckInOnePassMatchTheirOwnTests) {
  const char* fens[] = {
      "4k3/8/8/8/1b6/8/3P4/4K3 w - - 0 1",    // nothing pinned: the bishop is off the line
      "4k3/8/8/1b6/8/3P4/8/5K2 w - - 0 1",    // d3 pinned by b5 against f1
      "4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1",    // knight pinned on the file
      "4k3/4r3/8/8/8/8/4N3/4K3 b - - 0 1",    // the other king: nothing
      "4k3/4r3/8/8/8/4P3/4N3/4K3 w - - 0 1",  // two between: no pin
      "4k3/8/8/8/8/8/8/r3K2q w - - 0 1",      // in check from both sides
      "4k3/8/8/8/8/5n2/8/4K3 w - - 0 1",      // knight check
      "4k3/8/8/8/8/8/3p4/4K3 w - - 0 1",      // pawn check
      "8/8/8/8/8/8/3k4/4K3 w - - 0 1",        // kings side by side
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",  // rook pins along the rank
      "q3k3/1P6/8/8/8/8/8/7K w - - 0 1",            // b7 pinned on the long diagonal
  };
  for (const char* fen : fens) {
    set_position(fen);
    for (int side = WHITE; side <= BLACK; ++side) {
      Square k = find_king(side);
      ASSERT_NE(k, NO_SQUARE) << fen;
      Bitboard pinned = ~Bitboard{0};
      bool unchecked = pinned_unless_in_check(k, side, pinned);
      EXPECT_EQ(unchecked, !square_attacked(k, side ^ 1)) << fen << " side " << side;
      if (unchecked) {
        EXPECT_EQ(pinned, walked_pins(k, side)) << fen << " side " << side;
      }
    }
  }
}
