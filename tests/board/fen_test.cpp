// FEN loader: keys of known positions, field defaults and input that does not fit.
#include "board/fen.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "board/position.h"
#include "board/zobrist.h"
#include "support/engine_fixture.h"

using namespace board;
using testing_support::set_position;

class FenTest : public testing_support::EngineTest {};

TEST_F(FenTest, KnownKeys) {
  set_position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  EXPECT_EQ(position.position_key, 0x5B28478314A5305Eull);
  set_position("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
  EXPECT_EQ(position.position_key, 0x5B61F487B1D62AB2ull);
  EXPECT_EQ(position.ep_square, 20);
}

TEST_F(FenTest, Fields) {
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
  fs::path p = fs::temp_directory_path() / ("gd_fen_" + std::to_string(::getpid()) + ".fen");
  // Only the first 256 bytes count; a long tail must not matter.
  std::ofstream(p) << "4k3/8/8/8/8/8/8/4K2R w K - 0 1\n" << std::string(5000, '#');
  EXPECT_EQ(board::load_fen(p.string()), 1);
  EXPECT_EQ(position.board[7].piece, ROOK);
  EXPECT_EQ(position.castle_rights, 1);
  fs::remove(p);
  EXPECT_EQ(board::load_fen(p.string()), 0);
  for (Square s = 0; s < 64; ++s) EXPECT_EQ(position.board[s].colour, NO_COLOUR);
  EXPECT_EQ(position.position_key, compute_key()) << "the key matches the emptied board";
}
