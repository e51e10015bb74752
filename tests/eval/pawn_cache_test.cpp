// The remembered pawn-structure terms against a fresh computation over move trees.
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"
#include "eval/pawns.h"
#include "support/engine_fixture.h"

using namespace board;
using namespace eval;
using testing_support::set_position;

namespace {

// Compares pawn_structure with evaluate_pawns at every node reached and returns the number of
// nodes. Positions are entered by making moves and left by unmaking them, so remembered terms are
// tested in the order a search would meet them.
int walk(int depth, int ply = 0) {
  int terms[2];
  pawn_structure(terms);
  // This fills the file tables that evaluate_pawns reads, so it must come first.
  prepare_pawn_info();
  EXPECT_EQ(terms[WHITE], evaluate_pawns(WHITE));
  EXPECT_EQ(terms[BLACK], evaluate_pawns(BLACK));
  if (depth == 0 || ::testing::Test::HasFailure()) return 1;
  generate_moves(ply);
  int nodes = 1;
  for (int i = ply_begin[ply]; i < ply_end[ply]; ++i) {
    // A result of 0 means the move was illegal and is already off the board, so unmaking it would
    // undo an earlier move.
    if (make_move(move_stack[i].move) == 0) continue;
    nodes += walk(depth - 1, ply + 1);
    unmake_move();
  }
  return nodes;
}

class PawnCacheTest : public testing_support::EngineTest {};

}  // namespace

TEST_F(PawnCacheTest, TermsEqualAFreshComputation) {
  const char* fens[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",  // promotions
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "4k3/1p1p1p1p/8/P1P1P1P1/8/8/8/4K3 w - - 0 1",  // one side loses its last pawn soon
      "4k3/8/8/8/8/8/8/4K3 w - - 0 1",                // no pawns at all
  };
  for (const char* fen : fens) {
    set_position(fen);
    // The node count guards against a pass in which no moves were walked.
    EXPECT_GT(walk(3), 10) << fen;
  }
}
