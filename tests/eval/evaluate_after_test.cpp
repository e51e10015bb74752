// The value foreseen for the position after a move against evaluate() once the
// move is made, over move trees that capture, promote, castle and reach endgames,
// and over random pawn structures: the exact values, the pawn terms handed on, and
// every answer that the value reaches a bar without working it out; and the
// ceilings on what captures gain.
#include "eval/evaluate_after.h"

#include <random>
#include <string>

#include "board/fen.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"
#include "eval/evaluate.h"
#include "eval/pawns.h"
#include "support/engine_fixture.h"

using namespace board;
using namespace eval;
using testing_support::set_position;

namespace {

struct Tally {
  int foreseen = 0;
  int not_foreseen = 0;
  int below_bar = 0;        // bars the value fell short of: each must be worked out
  int answered_unmade = 0;  // bars reached, answered without the value
  int ceilings = 0;         // captures whose gain was bounded
  int tight_ceilings = 0;   // ... by no more than their gain plus a pawn
};

// A capture's ceiling (asked before it was made) bounds what it gains the mover:
// the value after it, for the other side, is at least -(value before + ceiling).
void check_ceiling(Move m, int ceiling, int before, int after, Tally& tally) {
  if (ceiling == NO_CEILING) return;
  ++tally.ceilings;
  int gain = -after - before;
  EXPECT_LE(gain, ceiling) << "move " << m << " gains more than its ceiling";
  if (ceiling - gain <= PieceValue[PAWN]) ++tally.tight_ceilings;
}

// Asked whether the value reaches a bar, evaluate_after either answers
// AT_LEAST_ENOUGH for a value that does reach it, or gives the value itself. The
// answer only ever says "reached" more often for lower bars, so the bar just above
// the value is the one that shows an unsound answer.
void check_bars(Move m, const PawnTerms& now, int value, Tally& tally) {
  for (int enough : {value + 1, value, value - 80, value - 260}) {
    PawnTerms after;
    int answer = evaluate_after(m, now, enough, after);
    if (answer == AT_LEAST_ENOUGH) {
      ++tally.answered_unmade;
      ASSERT_GE(value, enough) << "move " << m << " answered as reaching a bar it misses";
    } else {
      if (value < enough) ++tally.below_bar;
      ASSERT_EQ(answer, value) << "move " << m << " bar " << enough;
    }
  }
}

// One move's foreseen value, terms and bars against the board after making it;
// false when the move is illegal (and left unmade). `score` is the generator's.
bool check_move(Move m, int score, Tally& tally) {
  PawnTerms now, after, made;
  pawn_structure(now.of);
  int foreseen = evaluate_after(m, now, NO_ENOUGH, after);
  EXPECT_EQ(foreseen == NOT_FORESEEN, evaluate_after(m) == NOT_FORESEEN);
  int before = evaluate();
  int ceiling = (move_flags(m) & MF_CAPTURE) ? capture_gain_ceiling(capture_ceilings(), score) : NO_CEILING;
  if (make_move(m) == 0) return false;
  int value = evaluate(made);
  check_ceiling(m, ceiling, before, value, tally);
  if (foreseen == NOT_FORESEEN) {
    ++tally.not_foreseen;
    bool endgame = position.weight_sums[WHITE][0] < ENDGAME_MATERIAL ||
                   position.weight_sums[BLACK][0] < ENDGAME_MATERIAL;
    EXPECT_TRUE(endgame || (move_flags(m) & (MF_CASTLE | MF_EN_PASSANT)))
        << "only castling, en passant and endgames need the board after the move";
    return true;
  }
  ++tally.foreseen;
  EXPECT_EQ(foreseen, value) << "move " << m;
  EXPECT_EQ(after.of[WHITE], made.of[WHITE]) << "move " << m;
  EXPECT_EQ(after.of[BLACK], made.of[BLACK]) << "move " << m;
  unmake_move();
  check_bars(m, now, value, tally);
  make_move(m);
  return true;
}

void walk(int depth, Tally& tally, int ply = 0) {
  if (depth == 0 || ::testing::Test::HasFailure()) return;
  generate_moves(ply);
  for (int i = ply_begin[ply]; i < ply_end[ply]; ++i) {
    if (!check_move(move_stack[i].move, move_stack[i].score, tally)) continue;
    walk(depth - 1, tally, ply + 1);
    unmake_move();
  }
}

// The inline evaluate_after reads the weights without installing them, as the search does.
class EvaluateAfterTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    install_weights_once();
  }
};

}  // namespace

TEST_F(EvaluateAfterTest, ForeseenValuesAreTheValuesAfterMaking) {
  const char* fens[] = {
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",  // castling, captures
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",      // promotions
      "1r1qk2r/8/2n5/3p4/4P3/2N5/PPPP1PPP/R2QK2R w KQk - 0 1",            // Black's last pawn can be taken
      "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",    // en passant
      "r1bq1rk1/pp3ppp/2n1pn2/3p4/2PP4/2NB1N2/PP3PPP/R2QK2R w KQ - 0 9",  // quiet middle game
      "4k3/1p1p1p1p/8/P1P1P1P1/8/8/8/4K3 w - - 0 1",                      // endgame from the start
      "r3k3/8/8/8/3q4/8/3Q4/R3K3 w Qq - 0 1",                             // queens come off into an endgame
  };
  for (const char* fen : fens) {
    set_position(fen);
    Tally tally;
    walk(3, tally);
    EXPECT_GT(tally.foreseen + tally.not_foreseen, 100) << fen;
    bool middle_game = fen != fens[5] && fen != fens[6];
    if (middle_game) {
      EXPECT_GT(tally.ceilings, 0) << fen;
    }
  }
  set_position(fens[0]);
  Tally middle;
  walk(2, middle);
  EXPECT_GT(middle.foreseen, 1900) << "a middle game is foreseen everywhere but castling";
}

namespace {

// A legal-looking middle game with pawns strewn over ranks 2 to 7: doubled,
// isolated and side by side, where pawns take pawns and promote. Enough pieces
// stay on that no move reaches the endgame. Placed on the board and given back as
// its FEN, for the caller to set up through the soundness checks.
std::string random_pawn_position(std::mt19937_64& rng) {
  char board[64];
  for (char& c : board) c = '.';
  const char* pieces = "KQRRNkqrrn";
  for (const char* p = pieces; *p; ++p) {
    int s;
    do s = static_cast<int>(rng() % 64);
    while (board[s] != '.');
    board[s] = *p;
  }
  int density = 2 + static_cast<int>(rng() % 4);  // of 8 squares on ranks 2 to 7
  for (int s = 8; s < 56; ++s)
    if (board[s] == '.' && static_cast<int>(rng() % 8) < density) board[s] = rng() % 2 ? 'P' : 'p';
  for (int s = 48; s < 56; ++s)
    if (board[s] == '.' && rng() % 3 == 0) board[s] = 'P';  // ready to promote
  bool white = rng() % 2;
  clear_position();
  drop_castling_rights();
  for (Square s = 0; s < 64; ++s)
    if (board[s] != '.') {
      int piece = PAWN + static_cast<int>(std::string("PNBRQK").find(board[s] & ~0x20));
      place_piece(piece, board[s] >= 'a' ? BLACK : WHITE, s);
    }
  set_side_to_move(white ? WHITE : BLACK);
  return position_fen();
}

}  // namespace

TEST_F(EvaluateAfterTest, RandomPawnStructuresKeepEveryBarSound) {
  std::mt19937_64 rng(20261216);
  Tally tally;
  int positions = 0;
  for (int n = 0; n < 1500 && !HasFailure(); ++n) {
    if (set_sound_fen(random_pawn_position(rng)) != FenFault::None) continue;
    ++positions;
    walk(1, tally);
  }
  EXPECT_GT(positions, 500);
  EXPECT_GT(tally.foreseen, 8000);
  // Moves of pieces that take no pawn are worked out exactly at once; the others
  // mostly reach the bars well below their value without pawn terms.
  EXPECT_GT(tally.answered_unmade, tally.foreseen / 2);
  EXPECT_EQ(tally.below_bar, tally.foreseen);
  // Pawns taking pawns, pieces taking pawns, pawns taking pieces: the ceilings hold,
  // and are close enough to be worth asking.
  EXPECT_GT(tally.ceilings, 2000);
  EXPECT_GT(tally.tight_ceilings, tally.ceilings / 4);
}
