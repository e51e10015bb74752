// The value foreseen for the position after a move against evaluate() once the
// move is made, over move trees that capture, promote, castle and reach endgames.
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"
#include "eval/evaluate.h"
#include "support/engine_fixture.h"

using namespace board;
using namespace eval;
using testing_support::set_position;

namespace {

struct Tally {
  int foreseen = 0;
  int not_foreseen = 0;
};

void walk(int depth, Tally& tally, int ply = 0) {
  if (depth == 0 || ::testing::Test::HasFailure()) return;
  generate_moves(ply);
  for (int i = ply_begin[ply]; i < ply_end[ply]; ++i) {
    Move m = move_stack[i].move;
    int foreseen = evaluate_after(m);
    if (make_move(m) == 0) continue;
    if (foreseen == NOT_FORESEEN) {
      ++tally.not_foreseen;
      bool endgame = position.weight_sums[WHITE][0] < ENDGAME_MATERIAL ||
                     position.weight_sums[BLACK][0] < ENDGAME_MATERIAL;
      EXPECT_TRUE(endgame || (move_flags(m) & (MF_CASTLE | MF_EN_PASSANT)))
          << "only castling, en passant and endgames need the board after the move";
    } else {
      ++tally.foreseen;
      EXPECT_EQ(foreseen, evaluate()) << "move " << m;
    }
    walk(depth - 1, tally, ply + 1);
    unmake_move();
  }
}

class EvaluateAfterTest : public testing_support::EngineTest {};

}  // namespace

TEST_F(EvaluateAfterTest, ForeseenValuesAreTheValuesAfterMaking) {
  const char* fens[] = {
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",  // castling, captures
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",      // promotions
      "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",         // en passant
      "r1bq1rk1/pp3ppp/2n1pn2/3p4/2PP4/2NB1N2/PP3PPP/R2QK2R w KQ - 0 9",       // quiet middle game
      "4k3/1p1p1p1p/8/P1P1P1P1/8/8/8/4K3 w - - 0 1",                           // endgame from the start
      "r3k3/8/8/8/3q4/8/3Q4/R3K3 w Qq - 0 1",  // queens come off into an endgame
  };
  for (const char* fen : fens) {
    set_position(fen);
    Tally tally;
    walk(3, tally);
    EXPECT_GT(tally.foreseen + tally.not_foreseen, 100) << fen;
  }
  set_position(fens[0]);
  Tally middle;
  walk(2, middle);
  EXPECT_GT(middle.foreseen, 1900) << "a middle game is foreseen everywhere but castling";
}
