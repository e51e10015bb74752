// Generation order, flags and ordering scores.
#include "board/movegen.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "board/coord.h"
#include "board/makemove.h"
#include "board/position.h"
#include "support/engine_fixture.h"

using namespace board;
using testing_support::set_position;

namespace {

struct Generated {
  std::string text;
  int flags;
  int score;
};

enum class Kind { All, Captures };

std::vector<Generated> generated(Kind kind, HistoryScores history = nullptr) {
  if (kind == Kind::All) generate_moves(0, history);
  else generate_captures(0);
  std::vector<Generated> out;
  for (int i = ply_begin[0]; i < ply_end[0]; ++i)
    out.push_back({move_to_text(move_stack[i].move), move_flags(move_stack[i].move), move_stack[i].score});
  return out;
}

// Makes each of the moves that is legal in turn and adds up what `below` counts
// under it: the step of a tree walk.
template <typename Below>
int nodes_below(const std::vector<Move>& moves, Below below) {
  int nodes = 0;
  for (Move m : moves) {
    if (make_move(m) == 0) continue;
    nodes += below();
    unmake_move();
  }
  return nodes;
}

std::vector<std::string> texts(const std::vector<Generated>& moves) {
  std::vector<std::string> out;
  for (const Generated& g : moves) out.push_back(g.text);
  return out;
}

}  // namespace

class MovegenTest : public testing_support::EngineTest {};

TEST_F(MovegenTest, InitialPositionOrder) {
  std::vector<std::string> expected = {"a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3", "d2d4",
                                       "e2e3", "e2e4", "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4",
                                       "b1c3", "b1a3", "g1h3", "g1f3", "e1g1", "e1c1"};
  auto moves = generated(Kind::All);
  EXPECT_EQ(texts(moves), expected);
  EXPECT_EQ(moves[1].flags, MF_PAWN | MF_PAWN_DOUBLE);
  EXPECT_EQ(moves[20].flags, MF_CASTLE);
  EXPECT_EQ(ply_begin[1], ply_end[0]);
}

TEST_F(MovegenTest, PromotionsComeInKnightBishopRookQueenOrder) {
  set_position("r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
  auto all = generated(Kind::All);
  ASSERT_GE(all.size(), 8u);
  const char* expected[8] = {"b7a8n", "b7a8b", "b7a8r", "b7a8q", "b7b8n", "b7b8b", "b7b8r", "b7b8q"};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(all[i].text, expected[i]);
    EXPECT_EQ(all[i].flags, i < 4 ? 49 : 48);
    EXPECT_EQ(all[i].score, 1000002 + i % 4);
  }
  auto captures = generated(Kind::Captures);
  EXPECT_EQ(texts(captures), (std::vector<std::string>{"b7a8n", "b7a8b", "b7a8r", "b7a8q"}));
}

TEST_F(MovegenTest, EnPassantFlagsScoreAndOrder) {
  set_position("4k3/8/8/8/3pPp2/8/8/4K3 b - e3 0 1");
  auto moves = generated(Kind::All);
  std::vector<std::string> ep;
  for (const Generated& g : moves)
    if (g.flags == 21) {
      ep.push_back(g.text);
      EXPECT_EQ(g.score, 99999);
    }
  EXPECT_EQ(ep, (std::vector<std::string>{"d4e3", "f4e3"}));
  // Full generation: after the pawn moves, before the pieces; captures: last.
  EXPECT_EQ(moves[2].text, "d4e3");
  auto captures = generated(Kind::Captures);
  EXPECT_EQ(texts(captures), (std::vector<std::string>{"d4e3", "f4e3"}));
}

TEST_F(MovegenTest, CaptureScoresRankVictimThenAttacker) {
  set_position("4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1");
  auto moves = generated(Kind::Captures);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].score, 100049);  // pawn takes queen
  set_position("4k3/8/8/8/8/8/3p4/3QK3 w - - 0 1");
  moves = generated(Kind::Captures);
  ASSERT_EQ(texts(moves), (std::vector<std::string>{"d1d2", "e1d2"}));
  EXPECT_EQ(moves[0].score, 100005);  // queen takes pawn
  EXPECT_EQ(moves[1].score, 100004);  // king takes pawn
}

TEST_F(MovegenTest, PawnCapturesNeverWrap) {
  set_position("4k3/8/8/1p6/P6p/8/8/4K3 w - - 0 1");
  auto captures = generated(Kind::Captures);
  EXPECT_EQ(texts(captures), (std::vector<std::string>{"a4b5"}));
}

TEST_F(MovegenTest, BlockedPushes) {
  set_position("4k3/8/8/8/4p3/8/4P3/4K3 w - - 0 1");
  auto moves = texts(generated(Kind::All));
  EXPECT_EQ(moves[0], "e2e3");
  EXPECT_NE(moves[1], "e2e4");
  set_position("4k3/8/8/8/8/4p3/4P3/4K3 w - - 0 1");
  for (const std::string& m : texts(generated(Kind::All))) EXPECT_NE(m.substr(0, 2), "e2");
}

TEST_F(MovegenTest, CastlingFollowsTheRightsAlone) {
  set_position("r3k2r/8/8/8/8/8/8/RN2K1NR w Kq - 0 1");
  auto moves = texts(generated(Kind::All));
  EXPECT_EQ(moves.back(), "e1g1");
  EXPECT_EQ(std::count(moves.begin(), moves.end(), "e1c1"), 0);
}

TEST_F(MovegenTest, QuietMovesScoreTheHistoryTable) {
  static int32_t history[64 * 64] = {};
  history[4 * 64 + 6] = 77;
  history[12 * 64 + 28] = 5;
  auto moves = generated(Kind::All, history);
  EXPECT_EQ(moves[9].score, 5);    // e2e4
  EXPECT_EQ(moves[20].score, 77);  // e1g1
  for (const Generated& g : generated(Kind::All)) EXPECT_EQ(g.score, 0) << g.text << ": no table, no score";
}

TEST_F(MovegenTest, EachPlyFillsItsOwnSlice) {
  generate_moves(0);
  int first_end = ply_end[0];
  Move first = move_stack[ply_begin[0]].move;
  set_position("4k3/8/8/8/8/8/8/4K2R w K - 0 1");
  generate_moves(1);
  EXPECT_EQ(ply_begin[1], first_end);
  EXPECT_EQ(move_stack[ply_begin[0]].move, first) << "ply 0 untouched by ply 1";
  EXPECT_EQ(ply_begin[2], ply_end[1]);
}

TEST_F(MovegenTest, PromoteByteIsClearedInReusedSlots) {
  set_position("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
  generated(Kind::All);
  new_game();
  generate_moves(0);
  for (int i = ply_begin[0]; i < ply_end[0]; ++i) EXPECT_EQ(promote_piece(move_stack[i].move), 0);
}

TEST_F(MovegenTest, PawnOnItsLastRankHasNoMoves) {
  set_position("P3k3/8/8/8/8/8/8/4K2p w - - 0 1");
  for (const std::string& m : texts(generated(Kind::All))) EXPECT_NE(m.substr(0, 2), "a8");
  set_position("P3k3/8/8/8/8/8/8/4K2p b - - 0 1");
  for (const std::string& m : texts(generated(Kind::All))) EXPECT_NE(m.substr(0, 2), "h1");
}

namespace {

// At every node of a small tree: generate_captures_and_promotions lists exactly
// the entries of generate_moves not scored from the history, written and scored
// alike and in the same relative order, and quiet_moves_listed_first counts no
// further than the first of them.
int walk_noisy(int depth, int ply) {
  static int32_t history[64 * 64];
  for (int i = 0; i < 64 * 64; ++i) history[i] = i % 97;  // no quiet move scores like a capture
  generate_moves(ply, history);
  std::vector<MoveEntry> full(move_stack + ply_begin[ply], move_stack + ply_end[ply]);
  std::vector<MoveEntry> noisy;
  int leading = -1;
  for (int i = 0; i < static_cast<int>(full.size()); ++i) {
    int flags = move_flags(full[i].move);
    if (flags & (MF_CAPTURE | MF_PROMOTE)) {
      noisy.push_back(full[i]);
      if (leading < 0) leading = i;
    }
  }
  if (leading < 0) leading = static_cast<int>(full.size());
  EXPECT_LE(quiet_moves_listed_first(), leading);
  generate_captures_and_promotions(ply);
  std::vector<MoveEntry> listed(move_stack + ply_begin[ply], move_stack + ply_end[ply]);
  EXPECT_EQ(listed.size(), noisy.size());
  for (size_t i = 0; i < std::min(listed.size(), noisy.size()); ++i) {
    EXPECT_EQ(listed[i].move, noisy[i].move) << i;
    EXPECT_EQ(listed[i].score, noisy[i].score) << i;
  }
  if (depth == 0 || ::testing::Test::HasFailure()) return 1;
  std::vector<Move> moves;
  for (const MoveEntry& e : full) moves.push_back(e.move);
  return 1 + nodes_below(moves, [&] { return walk_noisy(depth - 1, ply + 1); });
}

}  // namespace

TEST_F(MovegenTest, CapturesAndPromotionsAreTheUnscoredEntriesOfTheFullList) {
  const char* fens[] = {
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",  // promotions both ways
      "3r3k/P1P5/8/8/8/8/P7/4K3 w - - 0 1",
      "4k3/8/8/2PpP3/8/8/8/4K3 w - d6 0 1",  // two en passant captures
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
  };
  for (const char* fen : fens) {
    set_position(fen);
    EXPECT_GT(walk_noisy(2, 0), 10) << fen;
  }
}

namespace {

// The entry the search's pick would select first from generate_captures' list:
// the highest score, the first of equals.
MoveEntry first_pick(int ply) {
  generate_captures(ply);
  MoveEntry best{0, std::numeric_limits<int32_t>::min()};
  for (int i = ply_begin[ply]; i < ply_end[ply]; ++i)
    if (move_stack[i].score > best.score) best = move_stack[i];
  return best;
}

// At every node of a small tree: when queen_capture_first tells a capture, it is
// the list's first pick and the ply's slice is empty; and it tells one wherever
// the first pick takes the only queen, unless the mover has a pawn that could
// promote (which it declines to rule out) or more than one queen or king faces it.
int walk_queen_first(int depth, int ply, int& told) {
  int side = position.side_to_move, other = side ^ 1;
  MoveEntry first{};
  bool known = queen_capture_first(ply, first);
  if (known) {
    ++told;
    EXPECT_EQ(ply_begin[ply], ply_end[ply]);
    EXPECT_EQ(ply_begin[ply + 1], ply_begin[ply]);
  }
  MoveEntry pick = first_pick(ply);
  bool takes_queen = ply_end[ply] > ply_begin[ply] && position.board[to_square(pick.move)].piece == QUEEN &&
                     !(move_flags(pick.move) & MF_PROMOTE);
  if (known) {
    EXPECT_EQ(move_to_text(first.move), move_to_text(pick.move));
    EXPECT_EQ(first.move, pick.move);
    EXPECT_EQ(first.score, pick.score);
  } else if (takes_queen) {
    constexpr Bitboard RANK_7 = 0xFFull << 48, RANK_2 = 0xFFull << 8;
    Bitboard queens = pieces_of(QUEEN, other), kings = pieces_of(KING, other);
    bool one_each = (queens & (queens - 1)) == 0 && (kings & (kings - 1)) == 0;
    bool may_promote = (pieces_of(PAWN, side) & (side == WHITE ? RANK_7 : RANK_2)) != 0;
    EXPECT_TRUE(!one_each || may_promote) << move_to_text(pick.move);
  }
  if (depth == 0 || ::testing::Test::HasFailure()) return 1;
  generate_moves(ply);
  std::vector<Move> moves;
  for (int i = ply_begin[ply]; i < ply_end[ply]; ++i) moves.push_back(move_stack[i].move);
  return 1 + nodes_below(moves, [&] { return walk_queen_first(depth - 1, ply + 1, told); });
}

}  // namespace

TEST_F(MovegenTest, QueenCaptureFirstIsTheListsFirstPick) {
  const char* fens[] = {
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "4k3/8/8/3q4/1N3N2/8/8/4K3 w - - 0 1",   // two knights take it: the lower square first
      "4k3/8/8/3q4/2P1P3/8/8/4K3 w - - 0 1",   // two pawns take it
      "4k3/8/1B6/3q4/8/3R4/8/3QK3 w - - 0 1",  // bishop before rook before queen
      "3qk3/2P5/8/8/8/8/8/4K3 w - - 0 1",      // taking it promotes
      "4k3/8/8/8/8/8/3q4/4K3 w - - 0 1",       // only the king takes it
      "r1b1k2r/ppp2ppp/2n5/3qp3/1b1P4/2N1BN2/PPP2PPP/R2QKB1R b KQkq - 0 1",
      "4k3/8/8/8/8/2n1n3/3Q4/4K3 b - - 0 1",  // Black's knights
  };
  int told = 0;
  for (const char* fen : fens) {
    set_position(fen);
    EXPECT_GT(walk_queen_first(2, 0, told), 1) << fen;
  }
  EXPECT_GT(told, 100);
}
