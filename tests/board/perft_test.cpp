// Perft: generation plus make/unmake against published leaf counts.
#include "board/perft.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/position.h"
#include "support/engine_fixture.h"

using namespace board;
using testing_support::set_position;

namespace {

// The nodes are the leaves at exactly this depth, not the sum over shallower ones.
struct PerftCase {
  const char* fen;
  int depth;
  uint64_t nodes;
};

// The reference counts that every change of the rules must keep, plus a few
// positions rich in promotions, en passant and castling through attacks.
const PerftCase Cases[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5, 4865609},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4, 4085603},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5, 674624},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4, 422333},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 4, 2103487},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 3, 89890},
    {"n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1", 4, 182838},
    {"8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1", 6, 1440467},
    {"r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq - 0 1", 4, 1274206},
};

class PerftTest : public testing_support::EngineTest, public ::testing::WithParamInterface<PerftCase> {};

}  // namespace

TEST_P(PerftTest, MatchesPublishedCount) {
  const PerftCase& c = GetParam();
  set_position(c.fen);
  // Perft plays on the global position itself, so a missing or wrong unmake would show up in the
  // key or the count afterwards.
  HashKey key = position.position_key;
  int count = position.history_count;
  EXPECT_EQ(perft(c.depth), c.nodes) << c.fen;
  EXPECT_EQ(position.position_key, key) << "perft must leave the position as it was";
  EXPECT_EQ(position.history_count, count) << "and its history";
}

// Each entry runs as a test of its own, so one wrong count does not hide the others.
INSTANTIATE_TEST_SUITE_P(Reference, PerftTest, ::testing::ValuesIn(Cases));

// The suite file lists counts for depths 1..6; the shallow ones run on every build.
TEST(PerftSuite, ShallowDepthsOfEveryPosition) {
  // This test has no fixture, so it must set up the engine before using the board.
  testing_support::init_engine();
  std::ifstream in(std::string(GD_SOURCE_DIR) + "/tests/data/perftsuite.epd");
  ASSERT_TRUE(in) << "tests/data/perftsuite.epd missing";
  std::string line;
  int positions = 0;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    // A line reads like "fen;D1 20;D2 400". The part before the first semicolon is the position,
    // and every non-empty line must contain one, since substr throws without it.
    std::string fen = line.substr(0, line.find(';'));
    // The text starts at the semicolon, so the first part read is empty and the size test below
    // skips it.
    std::stringstream fields(line.substr(line.find(';')));
    std::string part;
    while (std::getline(fields, part, ';')) {
      if (part.size() < 3 || part[0] != 'D') continue;
      // For "D1 20" stoi stops at the space and gives 1, and the count is what follows the space.
      int depth = std::stoi(part.substr(1));
      uint64_t expected = std::stoull(part.substr(part.find(' ') + 1));
      // Counts grow with depth here, so the first one too large for a quick run ends the line.
      if (expected > 100000) break;
      set_position(fen);
      ASSERT_EQ(perft(depth), expected) << fen << " depth " << depth;
    }
    ++positions;
  }
  // Guards against a shortened file, which would otherwise pass with fewer positions.
  EXPECT_EQ(positions, 126);
}
