// Board diagram, move text, placement, listings and the benchmark position.
#include <string>

#include "board/coord.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"
#include "board/zobrist.h"
#include "console/display.h"
#include "support/engine_fixture.h"

using namespace board;
using namespace console;
using testing_support::capture_stdout;
using testing_support::set_position;

// InitialDiagram and UndoStopsAtAPlacement set up no position themselves, so they rely on the base
// fixture to provide the initial one.
class ConsoleTest : public testing_support::EngineTest {};

TEST_F(ConsoleTest, InitialDiagram) {
  std::string out = capture_stdout([] { display_board(); });
  EXPECT_EQ(out,
            "\n\n\t8  r n b q k b n r \n\t7  p p p p p p p p \n\t6  . . . . . . . . \n"
            "\t5  . . . . . . . . \n\t4  . . . . . . . . \n\t3  . . . . . . . . \n"
            "\t2  P P P P P P P P \n\t1  R N B Q K B N R \n\n\t   a b c d e f g h\n\n\n");
}

TEST_F(ConsoleTest, MoveText) {
  // Squares run from a1 = 0 along each rank to h8 = 63: e2 is 8 * 1 + 4 = 12 and e4 is 8 * 3 + 4 =
  // 28.
  EXPECT_STREQ(board::move_to_text(pack_move(12, 28, 0, MF_PAWN | MF_PAWN_DOUBLE)), "e2e4");
  EXPECT_STREQ(board::move_to_text(pack_move(60, 58, 0, MF_CASTLE)), "e8c8");
  EXPECT_STREQ(board::move_to_text(pack_move(8, 1, KNIGHT, MF_PAWN | MF_CAPTURE | MF_PROMOTE)), "a2b1n");
  EXPECT_STREQ(board::move_to_text(pack_move(52, 60, QUEEN, MF_PAWN | MF_PROMOTE)), "e7e8q");
  EXPECT_STREQ(board::move_to_text(pack_move(4, 6, 5, MF_CASTLE)), "e1g1") << "promote byte ignored";
  // The returned pointer is kept across a second call on purpose: a1a2 is overwritten by b1b2. A
  // caller must use or copy the text before asking for another move.
  const char* first = move_to_text(pack_move(0, 8, 0, 0));
  move_to_text(pack_move(1, 9, 0, 0));
  EXPECT_STREQ(first, "b1b2") << "one shared buffer";
}

TEST_F(ConsoleTest, Placement) {
  struct Case {
    const char* word;
    Square square;
    int piece, colour;
  } cases[] = {{"P@d4", 27, PAWN, WHITE},
               {"p@d4", 27, PAWN, BLACK},
               {"K@e4", 28, KING, WHITE},
               {"q@e2", 12, QUEEN, BLACK},
               {"P@a8", 56, PAWN, WHITE}};
  // The board is not reset between cases, so placements pile up. The second case puts a black pawn
  // on d4, where the first left a white one, and must replace it.
  for (const Case& c : cases) {
    std::string out = capture_stdout([&] { place_piece(c.word); });
    EXPECT_EQ(out, "") << c.word;
    EXPECT_EQ(position.board[c.square].piece, c.piece) << c.word;
    EXPECT_EQ(position.board[c.square].colour, c.colour) << c.word;
    EXPECT_EQ(position.position_key, compute_key()) << "placement refreshes the key";
  }
}

TEST_F(ConsoleTest, PlacementRefusals) {
  HashKey key = position.position_key;
  for (const char* word :
       {"X@d4", "7@d4", "@", "P@", "P@z9", "P@i1", "P@a0", "P@a9", "nXh1", "Bxd3@", "B@d3x", "Bxd3"}) {
    EXPECT_EQ(capture_stdout([&] { place_piece(word); }), "Invalid syntax\n") << word;
  }
  EXPECT_EQ(position.position_key, key);
  // The stored key alone would not show a board changed without a key update, so the key is also
  // worked out afresh.
  EXPECT_EQ(compute_key(), key);
}

TEST_F(ConsoleTest, Listings) {
  generate_moves(0);
  std::string all = capture_stdout([] { list_moves(0); });
  // This listing includes both castling moves although pieces stand between king and rooks: 20
  // legal moves and 2 castlings make 22. With argument 1 the illegal ones are left out.
  EXPECT_NE(all.find("e1g1 e1c1 \nTotal Moves: 22\n\n"), std::string::npos);
  generate_moves(0);
  std::string legal = capture_stdout([] { list_moves(1); });
  // Searching backwards from position 0 can match only at the very start, so this tests how the
  // listing begins.
  EXPECT_EQ(legal.rfind("\nPossible Moves:\na2a3 ", 0), 0u);
  EXPECT_NE(legal.find("g1f3 \nTotal Moves: 20\n\n"), std::string::npos);
  set_position("4k3/8/8/8/8/8/4r3/R3K3 w Q - 0 1");
  generate_moves(0);
  // The count is taken from the generated list, which still holds moves that leave the king on e1
  // in check from the rook on e2. The legal listing must therefore show another total.
  int generated = ply_end[0] - ply_begin[0];
  std::string in_check = capture_stdout([] { list_moves(1); });
  EXPECT_EQ(in_check.find("Total Moves: " + std::to_string(generated)), std::string::npos);
}

TEST_F(ConsoleTest, BenchmarkPosition) {
  set_benchmark_position();
  EXPECT_EQ(position.history_count, 20);
  EXPECT_EQ(position.castle_rights, 0);
  // The key is saved first because set_position replaces the position it belongs to.
  HashKey key = position.position_key;
  set_position("1rb2rk1/p4ppp/1p1qp1n1/3n2N1/2pP4/2P3P1/PPQ2PBP/R1B1R1K1 w - - 0 21");
  EXPECT_EQ(position.position_key, key);
  std::string out = capture_stdout([] {
    set_benchmark_position();
    display_board();
  });
  // Rank 8 of the FEN, 1rb2rk1, spreads out to one empty square, r, b, two empty squares, r, k and
  // one empty square.
  EXPECT_NE(out.find("\t8  . r b . . r k . \n"), std::string::npos);
  EXPECT_NE(out.find("\t1  R . B . R . K . \n"), std::string::npos);
}

// A placement rewrites the board under the moves before it, so those moves can no
// longer be taken back: undo would restore a key that no longer matches the board.
TEST_F(ConsoleTest, UndoStopsAtAPlacement) {
  ASSERT_EQ(make_move(find_coordinate_move("e2e4")), 1);
  place_piece("N@e3");
  HashKey placed = position.position_key;
  unmake_move();
  // The undo must do nothing here: the key is still the one taken just after the placement, and
  // the e-pawn remains on e4 (square 28).
  EXPECT_EQ(position.position_key, placed);
  EXPECT_EQ(position.position_key, compute_key());
  EXPECT_EQ(position.board[28].piece, PAWN) << "the move before the placement stays";
  ASSERT_EQ(make_move(find_coordinate_move("e7e5")), 1);
  unmake_move();
  EXPECT_EQ(position.position_key, placed) << "moves after it still come back";
}
