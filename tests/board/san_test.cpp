// SAN to co-ordinate text: the notation's cases, its failures, and pinned pieces.
#include "board/san.h"

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/coord.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"
#include "support/engine_fixture.h"

using namespace board;

namespace {

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

struct SanCase {
  const char* fen;
  const char* token;
  const char* text;     // expected co-ordinate text
  const char* message;  // expected printed line, "" for none
};

const std::string ILL = board::SAN_ILL_FORMED;
const std::string NO_PIECE = board::SAN_NO_PIECE;

// Two black knights reach f6: d7 is pinned by the bishop on b5, g8 is free.
constexpr const char* PINNED_D7 = "r1bqkbnr/pppnpppp/8/1B1p4/3P4/8/PPP2PPP/RNBQK1NR b KQkq - 0 1";
// Both knights could reach f6, but the rook's check on the e-file stops either.
constexpr const char* BOTH_STUCK = "r1bqkbnr/pppn1ppp/8/8/8/8/PPPP1PPP/RNBQR1K1 b kq - 0 1";

const SanCase Cases[] = {
    // pawn advances, single and double, white and black
    {START, "e4", "e2e4", ""},
    {START, "d3", "d2d3", ""},
    {"4k3/8/8/8/8/4P3/8/4K3 w - - 0 1", "e4", "e3e4", ""},
    {"4k3/4p3/8/8/8/8/8/4K3 b - - 0 1", "e5", "e7e5", ""},
    {"4k3/8/4p3/8/8/8/8/4K3 b - - 0 1", "e5", "e6e5", ""},
    // a black pawn behind counts too: the test is for any pawn
    {"4k3/8/8/8/8/4p3/8/4K3 w - - 0 1", "e4", "e3e4", ""},
    {START, "Nf3", "g1f3", ""},
    {START, "Nf3+", "g1f3", ""},
    {START, "e4#!!", "e2e4", ""},
    // disambiguation by square order, file, rank and square
    {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "Nd2", "b1d2", ""},
    {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "Nfd2", "f3d2", ""},
    {"4k3/8/8/8/R7/8/8/R3K3 w - - 0 1", "R1a3", "a1a3", ""},
    {"4k3/8/8/8/R7/8/8/R3K3 w - - 0 1", "Ra3", "a1a3", ""},
    {"4k3/8/8/8/R7/8/8/R3K3 w - - 0 1", "R4a3", "a4a3", ""},
    {"4k3/8/8/8/4Q2Q/8/8/K6Q w - - 0 1", "Qh4e1", "h4e1", ""},
    {"4k3/8/8/8/4Q2Q/8/8/K6Q w - - 0 1", "Qh4xe1", "h4e1", ""},
    {"4k3/8/8/8/4Q2Q/8/8/K6Q w - - 0 1", "Qe1", "h1e1", ""},
    // captures, en passant and the long form
    {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "exd5", "e4d5", ""},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "exd6", "e5d6", ""},
    {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4xd5", "e4d5", ""},
    {"4k3/8/8/3p4/4P3/8/8/4K3 b - - 0 1", "dxe4", "d5e4", ""},
    // promotions
    {"3r1k2/4P3/8/8/8/8/8/4K3 w - - 0 1", "e8=Q", "e7e8q", ""},
    {"3r1k2/4P3/8/8/8/8/8/4K3 w - - 0 1", "exd8=N", "e7d8n", ""},
    {"3r1k2/4P3/8/8/8/8/8/4K3 w - - 0 1", "exd8=Q+", "e7d8q", ""},
    {"4k3/8/8/8/8/8/3p4/K7 b - - 0 1", "d1=R", "d2d1r", ""},
    // castling with O and 0; the position is not consulted
    {START, "O-O+", "e1g1", ""},
    {START, "0-0-0", "e1c1", ""},
    {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "0-0-0", "e8c8", ""},
    {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "O-O", "e8g8", ""},
    // failures
    {START, "Pe4", "", NO_PIECE.c_str()},
    {START, "xe4", "", NO_PIECE.c_str()},
    {START, "*", "", ILL.c_str()},
    {START, "", "", ILL.c_str()},
    {START, "+", "", ILL.c_str()},
    {START, "Nf3!", "", ILL.c_str()},
    {START, "Nf4", "", ILL.c_str()},
    {START, "dxe5", "", ILL.c_str()},
    {START, "Nz9", "", ILL.c_str()},
    {START, "NGf3", "", ILL.c_str()},
    {START, "e=Q", "", ILL.c_str()},
    {START, "Nfx", "", ILL.c_str()},
    // two characters are a pawn advance, whatever they are: no message, no square
    {START, "Kx", "KvKx", ""},
    // the prefix holds at most seven characters
    {START, "N111111f3", "g1f3", ""},
    {START, "N1111111f3", "", ILL.c_str()},
    // a pinned piece is passed over; when no candidate may move, the first stands
    {PINNED_D7, "Nf6", "g8f6", ""},
    {PINNED_D7, "Ndf6", "d7f6", ""},
    {BOTH_STUCK, "Nf6", "d7f6", ""},
    {BOTH_STUCK, "Ngf6", "g8f6", ""},
};

std::string parse(const std::string& token, std::string& printed) {
  char out[board::SAN_TEXT_SIZE];
  std::memset(out, 'z', sizeof out);
  printed = testing_support::capture_stdout([&] { board::parse_san(token, out); });
  return std::string(out, strnlen(out, sizeof out));
}

int legal_move_count() {
  generate_moves(0);
  int count = 0;
  for (int i = ply_begin[0]; i < ply_end[0]; ++i) {
    if (make_move(move_stack[i].move) == 0) continue;
    unmake_move();
    ++count;
  }
  return count;
}

std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, sep);)
    if (!part.empty()) parts.push_back(part);
  return parts;
}

}  // namespace

class SanTest : public testing_support::EngineTest {};

TEST_F(SanTest, TableOfCases) {
  for (const SanCase& c : Cases) {
    testing_support::set_position(c.fen);
    std::string printed;
    EXPECT_EQ(parse(c.token, printed), c.text) << c.token << " in " << c.fen;
    EXPECT_EQ(printed, c.message) << c.token << " in " << c.fen;
  }
}

TEST_F(SanTest, OutputIsZeroFilledBehindTheText) {
  char out[board::SAN_TEXT_SIZE];
  std::memset(out, 'z', sizeof out);
  board::parse_san("Nf3", out);
  EXPECT_EQ(std::string(out, 4), "g1f3");
  for (int i = 4; i < board::SAN_TEXT_SIZE; ++i) EXPECT_EQ(out[i], '\0') << i;
  testing_support::capture_stdout([&] { board::parse_san("Pe4", out); });
  for (char c : out) EXPECT_EQ(c, '\0');
}

TEST_F(SanTest, LeavesThePositionAsItWas) {
  testing_support::set_position(PINNED_D7);
  HashKey key = position.position_key;
  int count = position.history_count;
  BoardSquare before[64];
  std::memcpy(before, position.board, sizeof before);
  std::string printed;
  for (const char* token : {"Nf6", "Ngf6", "Ndf6", "exd5", "O-O", "Qxx"}) parse(token, printed);
  EXPECT_EQ(position.position_key, key);
  EXPECT_EQ(position.history_count, count);
  EXPECT_EQ(position.side_to_move, BLACK);
  EXPECT_EQ(std::memcmp(before, position.board, sizeof before), 0);
}

TEST_F(SanTest, HostileWordsAreRefusedSafely) {
  std::string printed;
  std::string nul_inside("e4\0junk", 7);
  EXPECT_EQ(parse(nul_inside, printed), "e2e4");
  EXPECT_EQ(parse(std::string(255, 'x'), printed), "");
  EXPECT_EQ(printed, NO_PIECE);
  EXPECT_EQ(parse(std::string(1000, '='), printed), "");
  EXPECT_EQ(printed, ILL);
  EXPECT_EQ(parse("\x80\xff", printed).size(), 4u);  // a "pawn advance" naming no square
  EXPECT_EQ(parse("e\xff", printed).size(), 4u);
  EXPECT_EQ(parse("Nxe\xff", printed), "");
}

// Every legal move of seven varied positions, written as chess.js writes it, comes
// back as a distinct legal move.
TEST_F(SanTest, EveryLegalMoveOfTheChessJsPositions) {
  std::ifstream in(std::string(GD_DATA_DIR) + "/san/chessjs/san-legal-moves.tsv");
  if (!in) GTEST_SKIP() << "san-legal-moves.tsv not present";
  std::string line;
  std::getline(in, line);  // header
  int positions = 0;
  while (std::getline(in, line)) {
    std::vector<std::string> cols = split(line, '\t');
    ASSERT_EQ(cols.size(), 2u) << line;
    testing_support::set_position(cols[0]);
    std::vector<std::string> sans = split(cols[1], ' ');
    std::set<Move> seen;
    for (const std::string& san : sans) {
      std::string printed;
      std::string text = parse(san, printed);
      Move m = parse_coordinate_move(text);
      EXPECT_NE(m, 0u) << san << " -> " << text << " in " << cols[0];
      seen.insert(m);
    }
    EXPECT_EQ(seen.size(), sans.size()) << cols[0];
    EXPECT_EQ(legal_move_count(), static_cast<int>(sans.size())) << cols[0];
    ++positions;
  }
  EXPECT_EQ(positions, 7);
}

// Written SAN of every legal move of the chess.js positions is what chess.js writes,
// and the reader takes it back to the same move.
TEST_F(SanTest, WriterMatchesChessJsAndRoundTrips) {
  std::ifstream in(std::string(GD_DATA_DIR) + "/san/chessjs/san-legal-moves.tsv");
  if (!in) GTEST_SKIP() << "san-legal-moves.tsv not present";
  std::string line;
  std::getline(in, line);  // header
  int moves = 0;
  while (std::getline(in, line)) {
    std::vector<std::string> cols = split(line, '\t');
    ASSERT_EQ(cols.size(), 2u) << line;
    testing_support::set_position(cols[0]);
    std::vector<std::string> theirs = split(cols[1], ' ');
    generate_moves(0);
    std::vector<Move> legal;
    for (int i = ply_begin[0]; i < ply_end[0]; ++i)
      if (try_move(move_stack[i].move) == 1) legal.push_back(move_stack[i].move);
    std::multiset<std::string> ours;
    HashKey key = position.position_key;
    for (Move m : legal) {
      std::string san = move_to_san(m);
      ours.insert(san);
      std::string printed;
      EXPECT_EQ(parse_coordinate_move(parse(san, printed)), m) << san << " in " << cols[0];
      EXPECT_EQ(printed, "") << san;
      ++moves;
    }
    EXPECT_EQ(position.position_key, key);
    EXPECT_EQ(ours, std::multiset<std::string>(theirs.begin(), theirs.end())) << cols[0];
  }
  EXPECT_GT(moves, 200);
}

TEST_F(SanTest, WriterCases) {
  struct Case {
    const char* fen;
    const char* move;  // co-ordinate text
    const char* san;
  } cases[] = {
      {START, "g1f3", "Nf3"},
      {START, "e2e4", "e4"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "O-O"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", "O-O-O"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1a8", "Rxa8+"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6"},
      {"3r1k2/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7d8n", "exd8=N"},
      {"3r1k2/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8q", "e8=Q+"},
      {"3r1k2/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7d8q", "exd8=Q+"},
      {"rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2", "d8h4", "Qh4#"},
      {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1d2", "Nbd2"},
      {"4k3/8/8/8/R7/8/8/R3K3 w - - 0 1", "a1a3", "R1a3"},
      {"1k6/8/8/8/4Q2Q/8/8/K6Q w - - 0 1", "h4e1", "Qh4e1"},
      {"1k6/8/8/8/4Q2Q/8/8/K6Q w - - 0 1", "e4e1", "Qee1"},
      {"1k6/8/8/8/4Q2Q/8/8/K6Q w - - 0 1", "h1e1", "Q1e1"},
      // a pinned rival needs no disambiguation
      {PINNED_D7, "g8f6", "Nf6"},
      {START, "e1g1", ""},  // not legal here
      {START, "a1a1", ""},  // no move at all
  };
  for (const Case& c : cases) {
    testing_support::set_position(c.fen);
    EXPECT_EQ(move_to_san(find_coordinate_move(c.move)), c.san) << c.move << " in " << c.fen;
  }
}

// The 3,373 named opening lines carry their moves in SAN and in co-ordinates.
TEST_F(SanTest, NamedOpeningLinesMatchTheirCoordinates) {
  int lines = 0;
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    std::ifstream in(std::string(GD_DATA_DIR) + "/openings/" + name + ".tsv");
    if (!in) GTEST_SKIP() << "openings/" << name << ".tsv not present";
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
      std::vector<std::string> cols = split(line, '\t');
      ASSERT_GE(cols.size(), 4u) << line;
      std::vector<std::string> sans, ucis = split(cols[3], ' ');
      for (const std::string& t : split(cols[2], ' '))
        if (t.back() != '.') sans.push_back(t);
      ASSERT_EQ(sans.size(), ucis.size()) << line;
      new_game();
      for (size_t i = 0; i < sans.size(); ++i) {
        std::string printed;
        ASSERT_EQ(parse(sans[i], printed), ucis[i]) << cols[1] << ": " << sans[i];
        ASSERT_EQ(move_to_san(parse_coordinate_move(ucis[i])), sans[i]) << cols[1] << ": " << ucis[i];
        ASSERT_EQ(make_move(parse_coordinate_move(ucis[i])), 1) << cols[1] << ": " << ucis[i];
      }
      ++lines;
    }
  }
  EXPECT_EQ(lines, 3373);
}
