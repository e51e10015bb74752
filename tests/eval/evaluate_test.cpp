// Evaluation terms on worked examples, and colour symmetry on real positions.
#include "eval/evaluate.h"

#include <cctype>
#include <fstream>
#include <string>

#include "board/position.h"
#include "eval/pawns.h"
#include "support/engine_fixture.h"

using namespace board;
using namespace eval;
using testing_support::set_position;

class EvaluateTest : public testing_support::EngineTest {};

TEST_F(EvaluateTest, InitialPositionIsBalanced) {
  EXPECT_EQ(evaluate(), 0);
  prepare_pawn_info();
  EXPECT_EQ(evaluate_pawns(WHITE), 70);
  EXPECT_EQ(evaluate_pawns(BLACK), 70);
  EXPECT_EQ(king_safety(WHITE), 35);
  set_position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1");
  EXPECT_EQ(evaluate(), 0);
}

TEST_F(EvaluateTest, KingAndPawnsEndgame) {
  set_position("4k3/4p3/8/8/8/8/4PP2/4K3 w - - 0 1");
  EXPECT_EQ(evaluate(), 140);
  prepare_pawn_info();
  EXPECT_EQ(evaluate_pawns(WHITE), 60);
  EXPECT_EQ(evaluate_pawns(BLACK), 30);
  EXPECT_EQ(king_safety(WHITE), 5);
  EXPECT_EQ(king_safety(BLACK), -5);
  set_position("4k3/4p3/8/8/8/8/4PP2/4K3 b - - 0 1");
  EXPECT_EQ(evaluate(), -140);
}

TEST_F(EvaluateTest, OpponentWithoutPawns) {
  set_position("r5k1/8/8/8/8/P7/P1P5/6K1 w - - 0 1");
  prepare_pawn_info();
  EXPECT_EQ(evaluate_pawns(WHITE), 330);
  EXPECT_EQ(evaluate_pawns(BLACK), 0);
}

TEST_F(EvaluateTest, PawnFileRankKeepsTheHighestSquare) {
  set_position("4k3/4p3/4p3/8/8/4P3/4P3/4K3 w - - 0 1");
  prepare_pawn_info();
  EXPECT_EQ(PawnFileRank[WHITE][5], 2);
  EXPECT_EQ(PawnFileRank[BLACK][5], 1);
  EXPECT_EQ(PawnFileRank[WHITE][0], NO_PAWN_RANK);
}

TEST_F(EvaluateTest, KingSafetyEdgesAndMissingKing) {
  set_position("7k/8/8/8/8/8/8/K7 w - - 0 1");
  EXPECT_EQ(king_safety(WHITE), -25);
  set_position("8/8/8/8/8/8/8/R7 w - - 0 1");
  EXPECT_EQ(king_safety(WHITE), 0);
  EXPECT_EQ(king_safety(BLACK), 0);
}

// Exactly 1200 is not the endgame; one pawn less is, and then both kings change tables.
TEST_F(EvaluateTest, EndgameThreshold) {
  // White queen and three pawns: 1200 exactly. Moving the king g1 -> h1 costs the
  // middle-game table's 20 and nothing else.
  set_position("q5k1/pppppppp/8/8/8/8/PPP5/3Q2K1 w - - 0 1");
  int g1 = evaluate();
  set_position("q5k1/pppppppp/8/8/8/8/PPP5/3Q3K w - - 0 1");
  EXPECT_EQ(g1 - evaluate(), 20);
  // 1100: the endgame table (0 on g1, -10 on h1) and the king term.
  set_position("q5k1/pppppppp/8/8/8/8/PP6/3Q2K1 w - - 0 1");
  g1 = evaluate();
  int safety_g1 = king_safety(WHITE);
  set_position("q5k1/pppppppp/8/8/8/8/PP6/3Q3K w - - 0 1");
  EXPECT_EQ(g1 - evaluate(), 10 + safety_g1 - king_safety(WHITE));
}

TEST_F(EvaluateTest, RookMovesOnlyMatterThroughTheKingTerm) {
  set_position("4k3/pppppppp/8/8/8/8/PPPPPPPP/R3KBNR w - - 0 1");
  int a = evaluate();
  set_position("4k3/pppppppp/8/8/8/8/PPPPPPPP/2R1KBNR w - - 0 1");
  EXPECT_EQ(evaluate(), a) << "outside the endgame a rook has no table";
}

// Mirroring ranks and swapping colours must give the side to move the same score.
TEST_F(EvaluateTest, ColourFlippedTwinsScoreTheSame) {
  std::ifstream in(std::string(GD_SOURCE_DIR) + "/tests/data/perftsuite.epd");
  ASSERT_TRUE(in);
  std::string line;
  int checked = 0;
  while (std::getline(in, line)) {
    std::string fen = line.substr(0, line.find(' '));
    std::string side = line.substr(line.find(' ') + 1, 1);
    std::string ranks[8];
    int r = 0;
    for (char c : fen) {
      if (c == '/') ++r;
      else ranks[r] += static_cast<char>(std::isalpha(static_cast<unsigned char>(c)) ? (c ^ 32) : c);
    }
    std::string flipped;
    for (int i = 7; i >= 0; --i) flipped += ranks[i] + (i ? "/" : "");
    set_position(fen + " " + side + " - - 0 1");
    int score = evaluate();
    set_position(flipped + " " + (side == "w" ? "b" : "w") + " - - 0 1");
    EXPECT_EQ(evaluate(), score) << fen;
    ++checked;
  }
  EXPECT_EQ(checked, 126);
}
