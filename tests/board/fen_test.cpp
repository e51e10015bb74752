// FEN loader: keys of known positions, field defaults and input that does not fit.
#include "board/fen.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "board/coord.h"
#include "board/makemove.h"
#include "board/position.h"
#include "board/zobrist.h"
#include "support/engine_fixture.h"

using namespace board;
using testing_support::set_position;

// Exercises two ways of reading a FEN, one that makes the best of odd text and one that refuses
// unsound text with a named fault, together with the file loader and the writer. All of them work
// on the one global position, so most tests load a text and then inspect that state or write it
// out again. Where two readings are compared, the first result is copied out and a new game is set
// up in between, so that leftovers cannot pass for a correct second reading.
class FenTest : public testing_support::EngineTest {};

TEST_F(FenTest, KnownKeys) {
  set_position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  EXPECT_EQ(position.position_key, 0x5B28478314A5305Eull);
  set_position("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
  EXPECT_EQ(position.position_key, 0x5B61F487B1D62AB2ull);
  // The double step e2e4 passes over e3, which is 4 + 8 * 2 = 20.
  EXPECT_EQ(position.ep_square, 20);
}

TEST_F(FenTest, Fields) {
  // Rights are a bit set with K = 1, Q = 2, k = 4 and q = 8, so Kq gives 9, and repeated letters
  // change nothing. The history count starts at the full-move number less one (40 gives 39), held
  // between 0 and MAX_SETUP_HISTORY. A bad en-passant word still uses up its field: after z9 the 5
  // is read as the clock.
  struct Case {
    const char* fen;
    int side, rights, ep, clock, count;
  } cases[] = {
      {"8/8/8/8/8/8/8/8 w Kq - 7 40", WHITE, 9, NO_SQUARE, 7, 39},
      {"8/8/8/8/8/8/8/8 B - - 0 1", BLACK, 0, NO_SQUARE, 0, 0},
      {"8/8/8/8/8/8/8/8 w qkQK e6 3 0", WHITE, 15, 44, 3, 0},
      {"8/8/8/8/8/8/8/8", WHITE, 0, NO_SQUARE, 0, 0},           // board only
      {"8/8/8/8/8/8/8/8 b KQ", BLACK, 3, NO_SQUARE, 0, 0},      // no en-passant word
      {"8/8/8/8/8/8/8/8 w - z9 5", WHITE, 0, NO_SQUARE, 5, 0},  // no such square
      {"8/8/8/8/8/8/8/8 w KQkqKQkq - x y", WHITE, 15, NO_SQUARE, 0, 0},
      {"8/8/8/8/8/8/8/8 w - - 0 -2147483648", WHITE, 0, NO_SQUARE, 0, 0},  // no overflow stepping back
      {"8/8/8/8/8/8/8/8 w - - 0 99999999999", WHITE, 0, NO_SQUARE, 0, MAX_SETUP_HISTORY},
  };
  for (const Case& c : cases) {
    set_position(c.fen);
    EXPECT_EQ(position.side_to_move, c.side) << c.fen;
    EXPECT_EQ(position.other_side, c.side ^ 1) << c.fen;
    EXPECT_EQ(position.castle_rights, c.rights) << c.fen;
    EXPECT_EQ(position.ep_square, c.ep) << c.fen;
    EXPECT_EQ(position.halfmove_clock, c.clock) << c.fen;
    EXPECT_EQ(position.history_count, c.count) << c.fen;
  }
}

// Squares 56 to 63 are the eighth rank, which is filled first. The letters RNBQ beyond its eight
// files must neither overwrite h8 nor spill onto the next rank, and the pawns in the eleventh rank
// of the text must be dropped.
TEST_F(FenTest, OverlongRanksAndTooManyRanksStayOnTheBoard) {
  set_position("rnbqkbnrRNBQ/8/8/8/8/8/8/8/8/8/PPPPPPPP w - - 0 1");
  EXPECT_EQ(position.board[56].piece, ROOK);
  EXPECT_EQ(position.board[63].piece, ROOK);
  EXPECT_EQ(position.board[63].colour, BLACK);
  for (Square s = 0; s < 56; ++s) EXPECT_EQ(position.board[s].colour, NO_COLOUR) << s;
  set_position("99999999999/x/y/z w - - 0 1");
  for (Square s = 0; s < 64; ++s) EXPECT_EQ(position.board[s].colour, NO_COLOUR) << s;
}

TEST_F(FenTest, FileLoader) {
  namespace fs = std::filesystem;
  // The process number in the name keeps test processes that run at the same time from sharing a
  // file.
  fs::path p = fs::temp_directory_path() / ("gd_fen_" + std::to_string(::getpid()) + ".fen");
  // Only the first 256 bytes count; a long tail must not matter.
  std::ofstream(p) << "4k3/8/8/8/8/8/8/4K2R w K - 0 1\n" << std::string(5000, '#');
  // The temporary stream above is destroyed at the end of its own statement, so the text is
  // flushed and the file closed before it is read here.
  EXPECT_EQ(board::load_fen(p.string()), 1);
  EXPECT_EQ(position.board[7].piece, ROOK);
  EXPECT_EQ(position.castle_rights, 1);
  HashKey key = position.position_key;
  fs::remove(p);
  FenFault fault = FenFault::None;
  EXPECT_EQ(board::load_fen(p.string(), &fault), 0);
  EXPECT_EQ(fault, FenFault::Unreadable);
  EXPECT_EQ(position.board[7].piece, ROOK) << "a missing file keeps the position in play";
  EXPECT_EQ(position.position_key, key);
  EXPECT_EQ(board::load_fen(fs::temp_directory_path().string()), 0) << "a directory is no FEN file";
  EXPECT_EQ(position.position_key, key);
}

// Each refused text names its fault and leaves the whole game as it was, moves
// that can still be taken back included.
TEST_F(FenTest, UnsoundTextsAreRefusedAndChangeNothing) {
  // Most rows break one rule, but the row with 09 also has nine ranks and still expects Character,
  // so a bad character is reported ahead of the rank count. OppositeCheck means that the side to
  // move already attacks the enemy king, as the rook on e1 does the king on e8. The rows with None
  // guard against refusing too much.
  struct Case {
    const char* fen;
    FenFault fault;
  } cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1", FenFault::RankCount},  // seven ranks
      {"4k3/8/8/8/8/8/8/4K3/8 w - - 0 1", FenFault::RankCount},
      {"", FenFault::RankCount},
      {"4k3/8/8/8/8/8/8/4K4 w - - 0 1", FenFault::FileCount},
      {"4k3/8/8/8/8/7/8/4K3 w - - 0 1", FenFault::FileCount},
      {"4k3/8/8/8/8/8/8/4K2 w - - 0 1", FenFault::FileCount},
      {"4k3/8/8/8/8/8/8/4Kx2 w - - 0 1", FenFault::Character},
      {"4k3/8/8/8/8/8/8/09/4K3 w - - 0 1", FenFault::Character},
      {"8/8/8/8/8/8/8/4K3 w - - 0 1", FenFault::KingCount},
      {"4k3/8/8/8/8/8/8/8 w - - 0 1", FenFault::KingCount},
      {"4k3/8/8/8/8/8/8/3KK3 w - - 0 1", FenFault::KingCount},
      {"4k3/8/8/8/8/8/8/3kK3 w - - 0 1", FenFault::KingCount},
      {"4k3/8/8/8/8/8/8/P3K3 w - - 0 1", FenFault::PawnOnEdge},
      {"p3k3/8/8/8/8/8/8/4K3 w - - 0 1", FenFault::PawnOnEdge},
      {"4k3/8/8/8/8/8/8/4K3 x - - 0 1", FenFault::SideWord},
      {"4k3/8/8/8/8/8/8/4K3 B - - 0 1", FenFault::SideWord},
      {"4k3/8/8/8/8/8/8/4K3 white - - 0 1", FenFault::SideWord},
      {"4k3/8/8/8/8/8/8/R3K3 b - - 0 1", FenFault::None},
      {"4k3/8/8/8/8/8/8/4R1K1 w - - 0 1", FenFault::OppositeCheck},
      {"4k3/8/8/8/8/8/3p4/4K3 b - - 0 1", FenFault::OppositeCheck},
      {"4k3/8/8/8/8/8/8/4K3", FenFault::None},  // fields missing: white to move
      {"4k3/8/8/8/8/8/8/4K3\n", FenFault::None},
  };
  for (const Case& c : cases) {
    // Two moves are played first so that there is a history to lose; a bare starting position
    // could not show whether a refused text had cleared it.
    new_game();
    const char* moves[2] = {"e2e4", "e7e5"};
    for (const char* m : moves) ASSERT_EQ(make_move(find_coordinate_move(m)), 1);
    std::string before = position_fen();
    HashKey key = position.position_key;
    EXPECT_EQ(set_sound_fen(c.fen), c.fault) << c.fen;
    if (c.fault != FenFault::None) {
      EXPECT_EQ(position_fen(), before) << c.fen;
      EXPECT_EQ(position.position_key, key) << c.fen;
      // An equal board and key do not prove that the undo records survived. Taking both moves back
      // does, since it must end at the key of the initial position.
      unmake_move();
      unmake_move();
      EXPECT_EQ(position.position_key, 0x5B28478314A5305Eull) << "the moves are still there: " << c.fen;
    }
    // Holds for accepted and refused texts alike: the stored key equals one computed afresh from
    // the board.
    EXPECT_EQ(position.position_key, compute_key()) << c.fen;
  }
}

// A sound text is read as the unchecked reader reads it.
TEST_F(FenTest, SoundTextsReadAsBefore) {
  for (const char* fen : {"r3k2r/8/8/8/8/8/8/R3K2R b Kq e3 7 40", "4k3/8/8/8/8/8/8/4K3 w - - 99999 -3",
                          "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3"}) {
    set_fen(fen);
    std::string unchecked = position_fen();
    HashKey key = position.position_key;
    int count = position.history_count;
    new_game();
    ASSERT_EQ(set_sound_fen(fen), FenFault::None) << fen;
    EXPECT_EQ(position_fen(), unchecked) << fen;
    EXPECT_EQ(position.position_key, key) << fen;
    EXPECT_EQ(position.history_count, count) << fen;
    // With the floor at the current count, no move can be taken back past the set-up.
    EXPECT_EQ(position.history_floor, count) << fen;
  }
}

// The en-passant square is written after every double step, even when no enemy pawn could capture
// there: e3 appears after e2e4. The clock goes back to 0 on a pawn move, and the full-move number
// rises after Black's move.
TEST_F(FenTest, Writer) {
  EXPECT_EQ(position_fen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  const char* moves[4] = {"e2e4", "c7c5", "g1f3", "d7d6"};
  const char* after[4] = {
      "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
      "rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2",
      "rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2",
      "rnbqkbnr/pp2pppp/3p4/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 0 3",
  };
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(make_move(find_coordinate_move(moves[i])), 1);
    EXPECT_EQ(position_fen(), after[i]);
  }
  set_benchmark_position();
  EXPECT_EQ(position_fen(), "1rb2rk1/p4ppp/1p1qp1n1/3n2N1/2pP4/2P3P1/PPQ2PBP/R1B1R1K1 w - - 0 21");
  // The rights are kept as the text gives them although no rook is on the board. The king's move
  // then removes only Black's k, and the counters go from 12 and 30 to 13 and 31.
  set_fen("4k3/8/8/8/8/8/8/4K3 b Qk - 12 30");
  EXPECT_EQ(position_fen(), "4k3/8/8/8/8/8/8/4K3 b Qk - 12 30");
  ASSERT_EQ(make_move(find_coordinate_move("e8d8")), 1);
  EXPECT_EQ(position_fen(), "3k4/8/8/8/8/8/8/4K3 w Q - 13 31");
}

// load -> fen -> load over every position of the shared EPD files: the written
// line repeats the first four fields and reads back to the same position and key.
TEST_F(FenTest, RoundTripOverTheEpdFiles) {
  int positions = 0;
  for (const char* name : {"perftsuite", "wac", "bratko-kopec", "kaufman", "Midgames239"}) {
    std::ifstream in(std::string(GD_DATA_DIR) + "/epd/" + name + ".epd");
    // One absent file skips the whole test, since the total checked at the end counts on all of
    // them.
    if (!in) GTEST_SKIP() << name << ".epd not present";
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      std::string f[4];
      // Blank lines and lines with fewer than four fields hold no position.
      if (!(words >> f[0] >> f[1] >> f[2] >> f[3])) continue;
      if (f[3][0] == '-') f[3] = "-";  // a few Kaufman lines read "- -1 12"
      std::string four = f[0] + " " + f[1] + " " + f[2] + " " + f[3];
      ASSERT_EQ(set_sound_fen(line), FenFault::None) << line;
      std::string written = position_fen();
      // The added space makes the fourth field match as a whole word and not just as the start of
      // a longer one.
      EXPECT_EQ(written.substr(0, four.size() + 1), four + " ") << line;
      HashKey key = position.position_key;
      // The board is copied because new_game overwrites the global one before the second reading.
      BoardSquare board[64];
      std::memcpy(board, position.board, sizeof board);
      int clock = position.halfmove_clock, count = position.history_count;
      new_game();
      ASSERT_EQ(set_sound_fen(written), FenFault::None) << written;
      EXPECT_EQ(position_fen(), written);
      EXPECT_EQ(position.position_key, key) << written;
      EXPECT_EQ(compute_key(), key) << written;
      EXPECT_EQ(std::memcmp(board, position.board, sizeof board), 0) << written;
      EXPECT_EQ(position.halfmove_clock, clock) << written;
      EXPECT_EQ(position.history_count, count) << written;
      ++positions;
    }
  }
  // Without a minimum, files that are present but empty would pass with nothing checked.
  EXPECT_GT(positions, 500);
}
