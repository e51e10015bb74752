// The book compiler on small PGN texts, and once on the whole game collection.
#include "book/compiler.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "board/coord.h"
#include "board/position.h"
#include "book/bookfile.h"
#include "support/engine_fixture.h"

using namespace board;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the record bytes unchanged. A file that does not exist reads as an empty
// string, so a failed compile can be inspected in the same way as a good one.
std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// call opens the file. Earlier contents are replaced.
void write_bytes(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Holds what one run of the compiler returned, printed and left in the output file. Records are
// decoded from the bytes on demand, which lets a test check either the raw layout or the moves.
struct Compiled {
  int result = 0;
  std::string printed;
  std::string bytes;
  std::vector<book::BookEntry> records() const {
    std::vector<book::BookEntry> out;
    // Decoding starts behind the 23-byte header. An incomplete record at the end is left out, and
    // contents shorter than the header give no records.
    for (size_t at = book::BOOK_HEADER_SIZE; at + 16 <= bytes.size(); at += 16)
      out.push_back(book::decode_entry(reinterpret_cast<const unsigned char*>(bytes.data() + at)));
    return out;
  }
};

// Gives the two squares only, so a promotion piece would not show. The buffer has no terminator,
// hence the explicit length.
std::string move_text(Move m) {
  char t[4];
  square_to_text(from_square(m), t);
  square_to_text(to_square(m), t + 2);
  return std::string(t, 4);
}

const std::string TAGS = "[Event \"Test\"]\n[Date \"2002.11.29\"]\n\n";
// Two identical games of three plies each, so a full compile gives six records.
const std::string TWO_GAMES = TAGS + "1. e4 e5 2. Nf3 1-0\n\n" + TAGS + "1. e4 e5 2. Nf3 1-0\n";

// Masks the one time column of the summary.
std::string without_time(const std::string& text) {
  size_t from = text.find(" games in ");
  size_t to = text.find(" seconds.", from);
  if (from == std::string::npos || to == std::string::npos) return text;
  // The 10 is the length of " games in ", so only the number is replaced: "2 games in 0.01
  // seconds." becomes "2 games in T seconds." Text without a summary comes back unchanged.
  return text.substr(0, from + 10) + "T" + text.substr(to);
}

}  // namespace

// Each test works in a directory named after itself. compile writes the PGN text to in.pgn and
// passes it to compile_file, which runs the compiler under capture and then reads out.glw back;
// repeated calls in one test reuse both names.
class CompilerTest : public testing_support::EngineTest {
 protected:
  fs::path dir;
  void SetUp() override {
    EngineTest::SetUp();
    dir = fs::temp_directory_path() /
          ("gd_compiler_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // An interrupted run may have left files behind, and an old out.glw would be read back as if
    // it were new output.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  Compiled compile(const std::string& pgn, int limit) {
    write_bytes(dir / "in.pgn", pgn);
    return compile_file(dir / "in.pgn", limit);
  }
  Compiled compile_file(const fs::path& pgn, int limit) {
    Compiled c;
    fs::path out = dir / "out.glw";
    c.printed = testing_support::capture_stdout([&] { c.result = book::compile_book(pgn, out, limit); });
    // This reads whatever is at the output path, even after a failed run, which is how a test can
    // see that an existing file was left alone.
    c.bytes = read_bytes(out);
    return c;
  }
};

TEST_F(CompilerTest, NoGamesWritesTheHeaderAlone) {
  Compiled c = compile("no games here\n", 20);
  // Text without tags starts no game, yet the run succeeds and leaves a book that holds no
  // records.
  EXPECT_EQ(c.result, 1);
  EXPECT_EQ(c.bytes, "[Book IO Version: 3.00]");
  EXPECT_EQ(without_time(c.printed), "Successfully parsed 0 games in T seconds.\nBook IO Version: 3.00\n\n");
}

TEST_F(CompilerTest, TwoGamesRecordEveryMoveInOrder) {
  Compiled c = compile(TWO_GAMES, 10);
  EXPECT_EQ(c.result, 1);
  EXPECT_EQ(without_time(c.printed),
            "Games parsed: 1\nGames parsed: 2\n"
            "Successfully parsed 2 games in T seconds.\nBook IO Version: 3.00\n\n");
  ASSERT_EQ(c.bytes.size(), 23u + 6 * 16);
  // The key of the initial position, low byte first, followed by e2 (12) and e4 (28).
  const unsigned char first[16] = {0x5E, 0x30, 0xA5, 0x14, 0x83, 0x47, 0x28, 0x5B, 12, 28, 0, 24, 0, 0, 0, 0};
  EXPECT_EQ(c.bytes.substr(23, 16), std::string(reinterpret_cast<const char*>(first), 16));
  std::vector<std::string> moves;
  for (const book::BookEntry& e : c.records()) moves.push_back(move_text(e.move));
  EXPECT_EQ(moves, (std::vector<std::string>{"e2e4", "e7e5", "g1f3", "e2e4", "e7e5", "g1f3"}));
  // Three records make 48 bytes. Equal halves show that the second game began from the initial
  // position again and that repeated moves are not merged; the probe relies on the repeats to
  // weight its choice.
  EXPECT_EQ(c.bytes.substr(23, 48), c.bytes.substr(23 + 48, 48));  // same keys, same moves
}

// The limit is inclusive and at least one move is kept: limit 1 keeps two moves in each of the two
// games, 4 records, while 0 and -7 both keep one, 2 records. From limit 2 on, the three-ply games
// fit whole.
TEST_F(CompilerTest, PlyLimitKeepsLimitPlusOneMoves) {
  const struct {
    int limit;
    size_t records;
  } cases[] = {{1, 4}, {0, 2}, {-7, 2}, {2, 6}, {1000000, 6}};
  for (const auto& k : cases) EXPECT_EQ(compile(TWO_GAMES, k.limit).records().size(), k.records) << k.limit;
}

// Moves recorded before a game breaks off stay in the book, and the next game starts afresh. An
// illegal O-O is silent because the SAN reader turns it into e1g1 without consulting the board, so
// it is refused only as a move; a token the reader itself rejects prints an error.
TEST_F(CompilerTest, WhatEndsAGame) {
  const struct {
    const char* name;
    std::string pgn;
    // The moves of all games in the text, joined in file order.
    std::vector<std::string> moves;
    const char* printed;  // up to the summary
  } cases[] = {
      {"a comment after move five",
       TAGS + "1. e4 e5 2. Nf3 Nc6 3. Bb5 {Ruy Lopez} a6 4. Ba4 1-0\n",
       {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5"},
       "Games parsed: 1\nSuccessfully"},
      {"asterisk results",
       TAGS + "1. d4 d5 *\n\n" + TAGS + "1. c4 *\n",
       {"d2d4", "d7d5", "c2c4"},
       "Games parsed: 1\nGames parsed: 2\nSuccessfully"},
      {"an illegal move ends its game, silently",
       TAGS + "1. O-O e5 1-0\n\n" + TAGS + "1. d4 1-0\n",
       {"d2d4"},
       "Games parsed: 1\nGames parsed: 2\nSuccessfully"},
      {"an unparsable token ends its game with one message",
       TAGS + "1. e4 e5 2. Nf3! Nc6 3. Bb5 1-0\n\n" + TAGS + "1. c4 1-0\n",
       {"e2e4", "e7e5", "c2c4"},
       "ERROR!!! PGN file is ill-formed!\nGames parsed: 1\nGames parsed: 2\nSuccessfully"},
      {"a token too long for the buffer is unparsable",
       TAGS + "1. e4 e5 2. Nf3xxxxxxxxxxxxxxxxxxxxxxxx Nc6 1-0\n",
       {"e2e4", "e7e5"},
       "ERROR!!! PGN file is ill-formed!\nGames parsed: 1\nSuccessfully"},
      {"a pinned knight does not shadow the one that moves",
       TAGS + "1. e4 d6 2. d4 Nd7 3. Bb5 Nf6 4. Nc3 1-0\n",
       {"e2e4", "d7d6", "d2d4", "b8d7", "f1b5", "g8f6", "b1c3"},
       "Games parsed: 1\nSuccessfully"},
      {"the end of the file inside a game: that game is not counted",
       TAGS + "1. e4 e5 1-0\n\n" + TAGS + "1. d4 d5 2. c4",
       {"e2e4", "e7e5", "d2d4", "d7d5"},
       "Games parsed: 1\nSuccessfully"},
  };
  new_game();
  HashKey start = position.position_key;
  for (const auto& k : cases) {
    // A limit of 100 is beyond every game in the table, so only the text can end a game.
    Compiled c = compile(k.pgn, 100);
    std::vector<std::string> moves;
    for (const book::BookEntry& e : c.records()) moves.push_back(move_text(e.move));
    EXPECT_EQ(moves, k.moves) << k.name;
    // Position 0 means that the output begins with the expected text, so an extra message ahead of
    // it fails the case.
    EXPECT_EQ(c.printed.find(k.printed), 0u) << k.name << ":\n" << c.printed;
    EXPECT_EQ(position.position_key, start) << k.name;
  }
}

TEST_F(CompilerTest, FilesThatCannotBeOpened) {
  // Existing contents act as a marker: they survive only if the output is not opened for writing
  // before the input is known to exist.
  write_bytes(dir / "out.glw", "keep me");
  Compiled c = compile_file(dir / "missing.pgn", 20);
  EXPECT_EQ(c.result, 0);
  EXPECT_EQ(c.printed, "");
  EXPECT_EQ(c.bytes, "keep me");
  fs::remove(dir / "out.glw");
  c = compile_file(dir / "missing.pgn", 20);
  // With no old file in the way, a missing input must not leave a new, empty book behind either.
  EXPECT_FALSE(fs::exists(dir / "out.glw"));

  write_bytes(dir / "in.pgn", TWO_GAMES);
  std::string printed = testing_support::capture_stdout([&] {
    // Failure is reported through the return value alone; nothing is printed, so a caller has to
    // check for 0.
    EXPECT_EQ(book::compile_book(dir / "in.pgn", dir / "no-such-dir" / "out.glw", 20), 0);
    EXPECT_EQ(book::compile_book(dir / "in.pgn", "", 20), 0);
  });
  EXPECT_EQ(printed, "");
}

// Even a failed command starts a new game, and a finished one leaves the initial
// position behind.
TEST_F(CompilerTest, LeavesAFreshGame) {
  // A bare position makes the reset visible. It already has a king on e1 (square 4), so the pawn
  // on e2 (square 12) is the check that tells the two positions apart.
  testing_support::set_position("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  testing_support::capture_stdout([&] { book::compile_book(dir / "missing.pgn", dir / "out.glw", 5); });
  HashKey start = position.position_key;
  EXPECT_EQ(position.board[4].piece, KING);
  EXPECT_EQ(position.board[12].piece, PAWN);
  // The text stops in mid-game, so the moves already played must be cleared from the board and the
  // history as well.
  compile(TAGS + "1. e4 e5 2. Nf3", 5);
  EXPECT_EQ(position.position_key, start);
  EXPECT_EQ(position.history_count, 0);
}

// The whole TCEC collection to ply 20: every game read, no token refused (a refused
// token would cost its game's later records), 212,624 records.
TEST_F(CompilerTest, WholeGameCollection) {
  fs::path pgn = fs::path(GD_DATA_DIR) / "pgn" / "tcec-competitive-traditional.pgn";
  if (!fs::exists(pgn)) GTEST_SKIP() << pgn << " not present";
  Compiled c = compile_file(pgn, 20);
  EXPECT_EQ(c.result, 1);
  // 23 + 212,624 * 16 = 3,402,007 bytes. Ply limit 20 allows 21 records a game, at most 10,126 *
  // 21 = 212,646; the 22 missing ones belong to games that end sooner.
  EXPECT_EQ(c.bytes.size(), 3402007u);
  EXPECT_EQ(c.records().size(), 212624u);
  EXPECT_NE(c.printed.find("Games parsed: 10126\nSuccessfully parsed 10126 games in "), std::string::npos);
  // Refused tokens do not change the result of the run, so the printed text has to be searched for
  // both messages.
  EXPECT_EQ(c.printed.find("ERROR"), std::string::npos);
  EXPECT_EQ(c.printed.find("Piece not found"), std::string::npos);
  for (const book::BookEntry& e : c.records()) ASSERT_NE(e.move, 0u);
}
