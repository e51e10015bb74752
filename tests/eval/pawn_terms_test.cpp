// The pawn-structure terms worked out from the pawn sets against the file-by-file
// computation: over move trees, and over random placements anywhere on the board.
#include <random>

#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"
#include "eval/pawns.h"
#include "support/engine_fixture.h"

using namespace board;
using namespace eval;
using testing_support::set_position;

namespace {

int walk(int depth, int ply = 0) {
  int terms[2];
  pawn_structure(terms);
  prepare_pawn_info();
  EXPECT_EQ(terms[WHITE], evaluate_pawns(WHITE));
  EXPECT_EQ(terms[BLACK], evaluate_pawns(BLACK));
  if (depth == 0 || ::testing::Test::HasFailure()) return 1;
  generate_moves(ply);
  int nodes = 1;
  for (int i = ply_begin[ply]; i < ply_end[ply]; ++i) {
    if (make_move(move_stack[i].move) == 0) continue;
    nodes += walk(depth - 1, ply + 1);
    unmake_move();
  }
  return nodes;
}

class PawnTermsTest : public testing_support::EngineTest {};

}  // namespace

TEST_F(PawnTermsTest, TermsEqualAFreshComputation) {
  const char* fens[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",  // promotions
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "4k3/1p1p1p1p/8/P1P1P1P1/8/8/8/4K3 w - - 0 1",  // one side loses its last pawn soon
      "4k3/8/8/8/8/8/8/4K3 w - - 0 1",                // no pawns at all
  };
  for (const char* fen : fens) {
    set_position(fen);
    EXPECT_GT(walk(3), 10) << fen;
  }
}

namespace {

// evaluate_pawns of both colours for the placement, by the file tables.
void reference_terms(Bitboard white, Bitboard black, int terms[2]) {
  reset_pawn_info();
  for (Square s = 0; s < 64; ++s) {
    if (white & bit(s)) note_pawn(WHITE, s);
    if (black & bit(s)) note_pawn(BLACK, s);
  }
  terms[WHITE] = evaluate_pawns(WHITE);
  terms[BLACK] = evaluate_pawns(BLACK);
}

}  // namespace

TEST(PawnTerms, RandomPlacementsMatchTheFileTables) {
  // Sparse and dense sets, pawns on the first and last ranks too (a position set up
  // by hand may have them), and sets that empty one side.
  std::mt19937_64 rng(20261216);
  for (int n = 0; n < 20000; ++n) {
    Bitboard a = rng(), b = rng();
    switch (n % 4) {
      case 0:
        a &= rng() & rng();
        b &= rng() & rng();
        break;
      case 1:
        a &= rng();
        b &= rng();
        break;
      case 2:
        a &= rng() & rng() & rng();
        b = 0;
        break;
      default: break;
    }
    Bitboard white = a & ~b, black = b;
    int expected[2], got[2];
    reference_terms(white, black, expected);
    pawn_structure_of(white, black, got);
    ASSERT_EQ(got[WHITE], expected[WHITE]) << std::hex << white << " " << black;
    ASSERT_EQ(got[BLACK], expected[BLACK]) << std::hex << white << " " << black;
  }
}
