// The state kept in step with the board (square sets, key) against a fresh
// computation, over whole move trees and after every way of setting up a position.
#include <cstdint>
#include <cstring>
#include <string>

#include "board/attack.h"
#include "board/bitboard.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"
#include "board/tables.h"
#include "board/zobrist.h"
#include "support/engine_fixture.h"

using namespace board;
using testing_support::set_position;

namespace {

// Whether the piece on i reaches target, by a walk of its rays: the rules as stated.
bool reaches_by_scan(Square i, Square target) {
  const BoardSquare& sq = position.board[i];
  if (sq.piece == PAWN) {
    int f = file_of(i);
    if (sq.colour == WHITE) return (f != 0 && i + 7 == target) || (f != 7 && i + 9 == target);
    return (f != 0 && i - 9 == target) || (f != 7 && i - 7 == target);
  }
  for (int d = 0; d < DirectionCount[sq.piece]; ++d)
    for (int k = 0; k < 7; ++k) {
      int t = ray(sq.piece, i, d, k);
      if (t == target) return true;
      if (t == RAY_END || !is_empty(t)) break;
    }
  return false;
}

// The attack test as a scan of every attacker's rays.
int attacked_by_scan(Square target, int colour) {
  for (Square i = 0; i < 64; ++i) {
    const BoardSquare& sq = position.board[i];
    if (sq.colour == colour && sq.piece != EMPTY && reaches_by_scan(i, target)) return 1;
  }
  return 0;
}

// piece_attacks_square, which also refuses a target of the mover's own colour.
int piece_attacks_by_scan(Square from, Square to) {
  const BoardSquare& sq = position.board[from];
  if (sq.piece == EMPTY || sq.colour == position.board[to].colour) return 0;
  return reaches_by_scan(from, to) ? 1 : 0;
}

// Every make and unmake of a legal move tree keeps the sets and the key exact, the
// attack test agrees with the scan on every square for both colours, and the
// legality test and the key foreseen without making agree with make_move.
int walk(int depth, int ply = 0) {
  if (depth == 0) return 0;
  generate_moves(ply);
  const KingGuard guard = king_guard();
  int nodes = 0;
  for (int i = ply_begin[ply]; i < ply_end[ply]; ++i) {
    int predicted = move_is_legal(move_stack[i].move);
    int foreseen = move_is_legal(move_stack[i].move, guard);
    HashKey next_key = key_after_move(move_stack[i].move);
    int guarded = make_move(move_stack[i].move, guard);
    if (guarded) unmake_move();
    int made = make_move(move_stack[i].move);
    EXPECT_EQ(predicted, made) << "move_is_legal answers as make_move";
    EXPECT_EQ(foreseen, made) << "the guard's shortcut answers as make_move";
    EXPECT_EQ(guarded, made) << "make_move with the guard answers as make_move";
    if (made) {
      EXPECT_EQ(next_key, position.position_key) << "key_after_move foresees the key";
    }
    if (made == 0) {
      EXPECT_TRUE(derived_state_consistent());
      continue;
    }
    EXPECT_TRUE(derived_state_consistent());
    EXPECT_EQ(position.position_key, compute_key());
    for (Square s = 0; s < 64; ++s)
      for (int c = WHITE; c <= BLACK; ++c) EXPECT_EQ(square_attacked(s, c), attacked_by_scan(s, c)) << s;
    nodes += 1 + walk(depth - 1, ply + 1);
    unmake_move();
    EXPECT_TRUE(derived_state_consistent());
    if (::testing::Test::HasFailure()) return nodes;
  }
  return nodes;
}

// Arbitrary weights in every plane, so that a sum falling behind shows; the weights
// in force before (the evaluation's, if it ran in this process) come back after.
class DerivedStateTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::memcpy(saved_, SquareWeights, sizeof saved_);
    static int32_t weights[8][2][64][WEIGHT_PLANES];
    uint32_t x = 12345;
    for (auto& piece : weights)
      for (auto& colour : piece)
        for (auto& square : colour)
          for (int32_t& w : square) {
            x = x * 1103515245u + 12345u;
            w = static_cast<int32_t>(x >> 16) % 1000 - 500;
          }
    install_square_weights(weights);
  }
  void TearDown() override { install_square_weights(saved_); }

 private:
  int32_t saved_[8][2][64][WEIGHT_PLANES];
};

}  // namespace

TEST_F(DerivedStateTest, MoveTreesKeepTheSetsExact) {
  struct Case {
    const char* fen;
    int depth;
  } cases[] = {
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3},  // castling
      {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3},      // promotions
      {"n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1", 3},
      {"8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1", 4},        // en passant
      {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4},  // pins along ranks, en passant
      {"3k4/3r4/8/1b1B4/8/3N4/3K4/6q1 w - - 0 1", 3},    // pinned pieces that can move along the pin
      {"4k3/8/8/8/8/8/8/K1K1r3 w - - 0 1", 4},           // two white kings: the first one counts
      {"4k3/8/8/8/4r3/8/3PN3/8 w - - 0 1", 3},           // no white king at all
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 3},
  };
  for (const Case& c : cases) {
    set_position(c.fen);
    EXPECT_TRUE(derived_state_consistent()) << c.fen;
    EXPECT_GT(walk(c.depth), 300) << c.fen;
  }
}

// Moves made under one set of weights and taken back under another: unmaking
// them gives the sums the new weights give, while the line itself is untouched.
TEST_F(DerivedStateTest, MovesMadeBeforeNewWeightsAreTakenBackUnderThem) {
  // Captures, a promotion and castling on the way: the first capture at every ply.
  set_position("r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1");
  for (int ply = 0; ply < 8; ++ply) {
    generate_moves(0);
    Move chosen = 0;
    for (int i = ply_begin[0]; i < ply_end[0] && chosen == 0; ++i)
      if ((move_flags(move_stack[i].move) & MF_CAPTURE) && move_is_legal(move_stack[i].move))
        chosen = move_stack[i].move;
    for (int i = ply_begin[0]; i < ply_end[0] && chosen == 0; ++i)
      if (move_is_legal(move_stack[i].move)) chosen = move_stack[i].move;
    ASSERT_NE(chosen, 0u);
    ASSERT_EQ(make_move(chosen), 1);
  }
  const HashKey key = position.position_key;
  const int count = position.history_count;
  static int32_t other[8][2][64][WEIGHT_PLANES];
  for (int piece = 0; piece < 8; ++piece)
    for (int colour = 0; colour < 2; ++colour)
      for (int s = 0; s < 64; ++s)
        for (int k = 0; k < WEIGHT_PLANES; ++k)
          other[piece][colour][s][k] = piece * 131 - colour * 57 + s * (k + 3);
  install_square_weights(other);
  EXPECT_TRUE(derived_state_consistent());
  EXPECT_EQ(position.position_key, key);
  EXPECT_EQ(position.history_count, count);
  while (position.history_count > position.history_floor) {
    unmake_move();
    ASSERT_TRUE(derived_state_consistent()) << "after taking back to " << position.history_count;
  }
}

TEST_F(DerivedStateTest, EverySetUpLeavesTheSetsExact) {
  new_game();
  EXPECT_TRUE(derived_state_consistent());
  EXPECT_EQ(position.by_piece[KING], bit(4) | bit(60));
  clear_position();
  EXPECT_TRUE(derived_state_consistent());
  EXPECT_EQ(position.by_colour[WHITE] | position.by_colour[BLACK], 0u);
  place_piece(KING, WHITE, 27);
  place_piece(QUEEN, BLACK, 27);  // replaces the king
  EXPECT_TRUE(derived_state_consistent());
  EXPECT_EQ(pieces_of(QUEEN, BLACK), bit(27));
  EXPECT_EQ(position.by_piece[KING], 0u);
  set_benchmark_position();
  EXPECT_TRUE(derived_state_consistent());
  set_position("8/8/8/8/8/8/8/K1K4k w - - 0 1");  // two white kings: the first one counts
  EXPECT_TRUE(derived_state_consistent());
  EXPECT_EQ(find_king(WHITE), 0);
  set_position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  EXPECT_TRUE(derived_state_consistent());
}

TEST_F(DerivedStateTest, AttackSetsMatchTheScanInOddPositions) {
  const char* fens[] = {
      "8/8/8/8/8/8/8/8 w - - 0 1",      // nothing attacks anything
      "P6P/8/8/8/8/8/8/p6p w - - 0 1",  // pawns on their last ranks
      "k7/8/8/3Q4/8/8/8/7K b - - 0 1",
      "K1K4k/8/8/8/3b4/8/8/8 w - - 0 1",
  };
  for (const char* fen : fens) {
    set_position(fen);
    for (Square s = 0; s < 64; ++s)
      for (int c = WHITE; c <= BLACK; ++c)
        EXPECT_EQ(square_attacked(s, c), attacked_by_scan(s, c)) << fen << " " << s;
  }
}

// Every piece against every square, in positions full of blocked and open lines and
// in each position one move on.
TEST_F(DerivedStateTest, PieceReachMatchesTheRayWalk) {
  const char* fens[] = {
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "P6P/8/8/8/8/8/8/p6p w - - 0 1",
  };
  auto check_all = [](const char* fen) {
    for (Square from = 0; from < 64; ++from)
      for (Square to = 0; to < 64; ++to)
        ASSERT_EQ(piece_attacks_square(from, to), piece_attacks_by_scan(from, to))
            << fen << " " << from << "-" << to;
  };
  for (const char* fen : fens) {
    set_position(fen);
    check_all(fen);
    generate_moves(0);
    for (int i = ply_begin[0]; i < ply_end[0]; ++i) {
      if (make_move(move_stack[i].move) == 0) continue;
      check_all(fen);
      unmake_move();
    }
  }
}
