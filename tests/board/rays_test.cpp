// Ray tables: edges, wrap-around and the queen = rook + bishop identity.
#include <vector>

#include "board/bitboard.h"
#include "board/tables.h"
#include "support/engine_fixture.h"

using namespace board;

namespace {

// Seven steps are the most a slider can take on the board. Steps past the edge come out as
// RAY_END, so the result always has seven entries.
std::vector<int> walk(int piece, Square s, int dir) {
  std::vector<int> out;
  for (int k = 0; k < 7; ++k) out.push_back(ray(piece, s, dir, k));
  return out;
}

constexpr int E = RAY_END;

}  // namespace

class RaysTest : public testing_support::EngineTest {};

TEST_F(RaysTest, KnightFromCornerAndCentre) {
  // From a1 only two knight jumps stay on the board: c2, which is 10, and b3, which is 17.
  EXPECT_EQ(ray(KNIGHT, 0, 0, 0), 10);
  EXPECT_EQ(ray(KNIGHT, 0, 4, 0), 17);
  for (int d : {1, 2, 3, 5, 6, 7}) EXPECT_EQ(ray(KNIGHT, 0, d, 0), E) << d;
  // Square 27 is d4, and the steps in direction order are +10, -6, +6, -10, +17, +15, -17 and -15.
  const int d4[8] = {37, 21, 33, 17, 44, 42, 10, 12};
  for (int d = 0; d < 8; ++d) {
    EXPECT_EQ(ray(KNIGHT, 27, d, 0), d4[d]);
    // A knight jumps once per direction, so every later step must be RAY_END.
    for (int k = 1; k < 7; ++k) EXPECT_EQ(ray(KNIGHT, 27, d, k), E);
  }
}

TEST_F(RaysTest, SlidersStopAtTheEdge) {
  EXPECT_EQ(walk(ROOK, 0, 0), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(walk(ROOK, 0, 2), (std::vector<int>{8, 16, 24, 32, 40, 48, 56}));
  EXPECT_EQ(walk(ROOK, 0, 1), std::vector<int>(7, E));
  // Each step adds 9, so 27 reaches 63 in the corner after four steps and the rest are ends.
  EXPECT_EQ(walk(BISHOP, 27, 0), (std::vector<int>{36, 45, 54, 63, E, E, E}));
  EXPECT_EQ(walk(BISHOP, 27, 2), (std::vector<int>{18, 9, 0, E, E, E, E}));
}

TEST_F(RaysTest, KingInTheCorner) {
  for (int d = 0; d < 8; ++d) {
    // From h8 just three neighbours exist: 62 to the left, 55 below and 54 on the diagonal.
    int expected = d == 1 ? 62 : d == 3 ? 55 : d == 6 ? 54 : E;
    EXPECT_EQ(ray(KING, 63, d, 0), expected) << d;
  }
}

TEST_F(RaysTest, QueenIsRookThenBishop) {
  for (Square s = 0; s < 64; ++s)
    for (int d = 0; d < 4; ++d)
      for (int k = 0; k < 7; ++k) {
        // The queen's directions 0 to 3 are the rook's, and 4 to 7 are the bishop's in the same
        // order.
        ASSERT_EQ(ray(QUEEN, s, d, k), ray(ROOK, s, d, k));
        ASSERT_EQ(ray(QUEEN, s, d + 4, k), ray(BISHOP, s, d, k));
      }
}

TEST_F(RaysTest, NoRayWrapsAroundTheBoard) {
  for (int piece = KNIGHT; piece <= KING; ++piece)
    for (Square s = 0; s < 64; ++s)
      for (int d = 0; d < DirectionCount[piece]; ++d) {
        int prev = s;
        for (int k = 0; k < 7; ++k) {
          int t = ray(piece, s, d, k);
          if (t == E) break;
          int df = file_of(t) - file_of(prev), dr = rank_of(t) - rank_of(prev);
          // Neighbouring steps are measured, not the distance from the start. A knight's jump
          // gives 4 + 1 = 5, the largest allowed, while a wrap from h1 to a2 would give 49 + 1 =
          // 50.
          ASSERT_LE(df * df + dr * dr, 5) << piece << " " << s << " " << d;
          prev = t;
        }
      }
}

// The sliders' attack sets, as the hot paths look them up, against a walk along
// the ray tables that stops at the first occupied square.
TEST_F(RaysTest, SliderAttackSetsMatchAWalkAlongTheRays) {
  auto walked = [](int piece, Square s, Bitboard occ) {
    Bitboard seen = 0;
    for (int d = 0; d < DirectionCount[piece]; ++d)
      for (int k = 0; k < 7; ++k) {
        int t = ray(piece, s, d, k);
        if (t == E) break;
        // The square is added before the blocker test, so the first occupied square counts as
        // attacked, whatever stands on it.
        seen |= bit(t);
        if (occ & bit(t)) break;
      }
    return seen;
  };
  // A fixed seed gives the same boards on every run. It must not be zero, because the shifts and
  // xors below would then yield zero for ever.
  uint64_t x = 0x9E3779B97F4A7C15ull;
  auto next = [&x] {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
  };
  // Each and halves the chance of a bit, so the three kinds of board hold about 8, 16 and 48
  // pieces.
  for (Square s = 0; s < 64; ++s)
    for (int i = 0; i < 600; ++i) {
      // Sparse, middling and crowded boards alike.
      Bitboard occ = i % 3 == 0 ? next() & next() & next() : i % 3 == 1 ? next() & next() : next() | next();
      // The random board may have the slider's own square occupied, which must make no difference,
      // as the walk starts one step away.
      ASSERT_EQ(rook_attacks(s, occ), walked(ROOK, s, occ)) << s << " " << occ;
      ASSERT_EQ(bishop_attacks(s, occ), walked(BISHOP, s, occ)) << s << " " << occ;
      ASSERT_EQ(rook_attacks(s, occ) | bishop_attacks(s, occ), walked(QUEEN, s, occ)) << s << " " << occ;
    }
}
