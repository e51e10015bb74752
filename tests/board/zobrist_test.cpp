// Keys and the generator are part of the book format: reference values pin them.
#include "board/zobrist.h"

#include <cstring>

#include "board/coord.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"
#include "support/engine_fixture.h"

using namespace board;
using testing_support::set_position;

// The tests here reseed the shared generator, draw from it and refill the global KeyTables.
// Refilling the tables after each test keeps those changes from reaching whatever runs next in the
// same process.
class ZobristTest : public testing_support::EngineTest {
 protected:
  // Other tests draw from the generator; keys must not depend on that.
  void TearDown() override { init_keys(); }
};

TEST_F(ZobristTest, GeneratorReferenceDraws) {
  seed_rand15(12345);
  for (int expected : {7584, 19164, 25795, 22125, 5828}) EXPECT_EQ(rand15(), expected);
}

TEST_F(ZobristTest, ReferenceKeys) {
  init_keys();
  // The five draws above, packed 15 bits apiece from the low end, make this key: its low 15 bits
  // are 7584 (0x1DA0), the next 15 are 19164, and the fifth draw supplies only the top four bits,
  // 5828 & 15 = 4.
  EXPECT_EQ(KeyTables.piece[0], 0x4ACDB930E56E1DA0ull);
  new_game();
  EXPECT_EQ(position.position_key, 0x5B28478314A5305Eull);
  EXPECT_EQ(position.position_key, 6568578684832526430ull);
  ASSERT_EQ(make_move(find_coordinate_move("e2e4")), 1);
  EXPECT_EQ(position.position_key, 0x5B61F487B1D62AB2ull);
  // compute_key works from the position as it stands, so agreement shows that make_move's update
  // missed no term.
  EXPECT_EQ(compute_key(), position.position_key);
}

TEST_F(ZobristTest, FillingTwiceGivesTheSameTables) {
  init_keys();
  KeyTablesT first = KeyTables;
  // These draws move the generator on, so equal tables prove that init_keys does not depend on
  // where earlier draws left it.
  for (int i = 0; i < 100; ++i) rand15();
  init_keys();
  EXPECT_EQ(0, std::memcmp(&first, &KeyTables, sizeof first));
}

// Knight moves leave no en passant square and no changed castling rights, so both orders reach an
// identical position.
TEST_F(ZobristTest, TranspositionsShareAKey) {
  new_game();
  for (const char* m : {"g1f3", "g8f6", "b1c3"}) ASSERT_EQ(make_move(find_coordinate_move(m)), 1);
  HashKey a = position.position_key;
  new_game();
  for (const char* m : {"b1c3", "g8f6", "g1f3"}) ASSERT_EQ(make_move(find_coordinate_move(m)), 1);
  EXPECT_EQ(position.position_key, a);
}

TEST_F(ZobristTest, SideToMoveDiffersByTheSideKeyOnly) {
  set_position("4k3/8/8/8/8/8/8/4K2R w K - 0 1");
  HashKey white = position.position_key;
  set_position("4k3/8/8/8/8/8/8/4K2R b K - 0 1");
  EXPECT_EQ(white ^ position.position_key, KeyTables.side);
}

TEST_F(ZobristTest, EnPassantSquareAlwaysCounts) {
  set_position("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
  HashKey with_ep = position.position_key;
  EXPECT_EQ(with_ep, 0x5B61F487B1D62AB2ull);
  set_position("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
  // e3 is square 8 * 2 + 4 = 20. Having no en passant square has a key of its own, so the two
  // positions differ by both terms, although no black pawn stands ready to capture.
  EXPECT_EQ(with_ep ^ position.position_key, KeyTables.ep[20] ^ KeyTables.ep[NO_SQUARE]);
}

namespace {

// Walks the legal move tree and checks the stored key against a fresh computation
// after every make and every unmake; returns the number of nodes checked.
int check_keys(int depth, int ply = 0) {
  if (depth == 0) return 0;
  // Each depth uses its own ply, so the recursive call does not overwrite the move range this loop
  // is still walking.
  generate_moves(ply);
  int nodes = 0;
  for (int i = ply_begin[ply]; i < ply_end[ply]; ++i) {
    HashKey before = position.position_key;
    if (make_move(move_stack[i].move) == 0) {
      // A refused move has already been taken back by make_move, so unmake_move must not be called
      // for it.
      EXPECT_EQ(position.position_key, before);
      continue;
    }
    EXPECT_EQ(position.position_key, compute_key());
    nodes += 1 + check_keys(depth - 1, ply + 1);
    unmake_move();
    EXPECT_EQ(position.position_key, before);
    if (::testing::Test::HasFailure()) return nodes;
  }
  return nodes;
}

}  // namespace

TEST_F(ZobristTest, StoredKeyAlwaysEqualsAFreshComputation) {
  struct Case {
    const char* fen;
    int depth;
  } cases[] = {
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3},  // castling
      {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3},      // promotions
      {"n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1", 3},
      {"8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1", 4},  // en passant
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4},
  };
  for (const Case& c : cases) {
    set_position(c.fen);
    // The lower bound stops the test from passing on an almost empty walk. The initial position at
    // depth 4 visits 20 + 400 + 8,902 + 197,281 = 206,603 nodes.
    EXPECT_GT(check_keys(c.depth), 1000) << c.fen;
  }
}
