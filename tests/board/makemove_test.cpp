// make_move / unmake_move: castling conditions, special moves, rights and the history floor.
#include "board/makemove.h"

#include <cstring>
#include <string>

#include "board/coord.h"
#include "board/movegen.h"
#include "board/position.h"
#include "support/engine_fixture.h"

using namespace board;
using testing_support::set_position;

namespace {

// Everything make_move may touch, except the history records themselves.
struct Snapshot {
  // Only White's and Black's visible state is held here. The bitboards and weight sums are not, so
  // tests that care about those also call derived_state_consistent.
  BoardSquare board[64];
  int side, other, rights, ep, clock, count;
  HashKey key;
  bool operator==(const Snapshot& o) const {
    // The boards are compared as raw bytes, padding included, which works because snapshot fills
    // them with memcpy from the live position.
    return std::memcmp(board, o.board, sizeof board) == 0 && side == o.side && other == o.other &&
           rights == o.rights && ep == o.ep && clock == o.clock && count == o.count && key == o.key;
  }
};

Snapshot snapshot() {
  Snapshot s;
  std::memcpy(s.board, position.board, sizeof s.board);
  s.side = position.side_to_move;
  s.other = position.other_side;
  s.rights = position.castle_rights;
  s.ep = position.ep_square;
  s.clock = position.halfmove_clock;
  s.count = position.history_count;
  s.key = position.position_key;
  return s;
}

// Gives -1 when the generator lists no such move, otherwise what make_move returns: 1 for made, 0
// for refused. A test that expects 0 therefore also proves that the move was generated and that
// make_move itself turned it down.
int play(const char* text) {
  Move m = find_coordinate_move(text);
  return m == 0 ? -1 : make_move(m);
}

bool holds(const char* square, int piece, int colour) {
  const BoardSquare& b = position.board[square_from_text(square[0], square[1])];
  return b.piece == piece && b.colour == colour;
}

// The field legal is the exact result expected of play, so 0 means generated but refused.
struct CastleCase {
  const char* fen;
  const char* move;
  int legal;
};

}  // namespace

class MakeMoveTest : public testing_support::EngineTest {};

TEST_F(MakeMoveTest, CastlingConditions) {
  // The king's start, crossing and landing squares must not be attacked, and every square between
  // king and rook must be empty. Going to c1 the king crosses d1 only, so b1 may be attacked but
  // not occupied.
  const CastleCase cases[] = {
      {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", 1},
      {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", 1},
      {"4k3/8/8/8/8/8/5r2/R3K2R w KQ - 0 1", "e1g1", 0},  // f1 attacked
      {"4k3/8/8/8/8/8/6r1/R3K2R w KQ - 0 1", "e1g1", 0},  // g1 attacked
      {"4k3/8/8/8/8/8/4r3/R3K2R w KQ - 0 1", "e1g1", 0},  // in check
      {"4k3/8/8/8/8/8/1r6/R3K2R w KQ - 0 1", "e1c1", 1},  // b1 attacked is fine
      {"4k3/8/8/8/8/8/8/RN2K2R w KQ - 0 1", "e1c1", 0},   // b1 occupied
      {"4k3/8/8/8/8/8/8/R3KB1R w KQ - 0 1", "e1g1", 0},   // f1 occupied
      {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "e8c8", 1},
      {"r3k2r/8/8/8/8/8/3R4/4K3 b kq - 0 1", "e8c8", 0},  // d8 attacked
      // Rights that the board does not back up are refused.
      {"4k3/8/8/8/8/8/8/4K3 w KQ - 0 1", "e1g1", 0},
      {"4k3/8/8/8/8/8/8/R3K1N1 w KQ - 0 1", "e1g1", 0},  // no rook on h1
      {"4k3/8/8/8/8/8/8/R2K3R w KQ - 0 1", "e1g1", 0},   // no king on e1
  };
  for (const CastleCase& c : cases) {
    // Each case sets up its own board because a castle that succeeds is never unmade here.
    set_position(c.fen);
    Snapshot before = snapshot();
    EXPECT_EQ(play(c.move), c.legal) << c.fen << " " << c.move;
    if (c.legal != 1) {
      EXPECT_TRUE(snapshot() == before) << c.fen;
    }
  }
}

TEST_F(MakeMoveTest, CastlingMovesTheRookAndUnmakeRestoresIt) {
  set_position("4k3/8/8/8/8/8/8/R3K2R w KQ - 5 1");
  Snapshot before = snapshot();
  ASSERT_EQ(play("e1g1"), 1);
  EXPECT_TRUE(holds("g1", KING, WHITE));
  EXPECT_TRUE(holds("f1", ROOK, WHITE));
  EXPECT_TRUE(holds("h1", EMPTY, NO_COLOUR));
  EXPECT_TRUE(holds("e1", EMPTY, NO_COLOUR));
  // Bits 1 and 2 are White's two rights. One king move clears both, whichever side it castled to.
  EXPECT_EQ(position.castle_rights & 3, 0);
  EXPECT_EQ(position.ep_square, NO_SQUARE);
  // Castling is neither a capture nor a pawn move, so the clock goes on from the 5 in the set-up
  // to 6.
  EXPECT_EQ(position.halfmove_clock, 6);
  unmake_move();
  EXPECT_TRUE(snapshot() == before);
}

TEST_F(MakeMoveTest, EnPassantSquareLifecycle) {
  ASSERT_EQ(play("e2e4"), 1);
  // Squares count from a1 = 0 along the ranks, so e3 is 2 * 8 + 4 = 20. It is set although no
  // black pawn stands where it could capture there.
  EXPECT_EQ(position.ep_square, 20);
  ASSERT_EQ(play("g8f6"), 1);
  // The chance to capture lasts one ply: any reply that is not itself a double push must clear the
  // square.
  EXPECT_EQ(position.ep_square, NO_SQUARE);
}

TEST_F(MakeMoveTest, EnPassantCaptureAndUnmake) {
  set_position("4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1");
  ASSERT_EQ(play("d7d5"), 1);
  // The square passed over is d6, 5 * 8 + 3 = 43, not d5 where the pawn now stands.
  EXPECT_EQ(position.ep_square, 43);
  // Taken after the double push, so unmaking the capture has to bring back the en-passant square
  // as well as the pawn.
  Snapshot before = snapshot();
  ASSERT_EQ(play("e5d6"), 1);
  // The captured pawn is not on the target square, so make_move has to empty d5 separately from
  // filling d6.
  EXPECT_TRUE(holds("d5", EMPTY, NO_COLOUR));
  EXPECT_TRUE(holds("d6", PAWN, WHITE));
  unmake_move();
  EXPECT_TRUE(snapshot() == before);
  EXPECT_TRUE(holds("d5", PAWN, BLACK));
  EXPECT_TRUE(holds("e5", PAWN, WHITE));
  EXPECT_TRUE(holds("d6", EMPTY, NO_COLOUR));
}

TEST_F(MakeMoveTest, CapturePromotionAndUnmake) {
  set_position("3rk3/4P3/8/8/8/8/8/4K3 w - - 0 1");
  Snapshot before = snapshot();
  ASSERT_EQ(play("e7d8q"), 1);
  EXPECT_TRUE(holds("d8", QUEEN, WHITE));
  // The clock was already 0, so this shows that the move did not step it to 1.
  EXPECT_EQ(position.halfmove_clock, 0);
  unmake_move();
  EXPECT_TRUE(snapshot() == before);
  // Unmaking must put back a pawn, not the queen that stood on d8, and then the captured rook.
  EXPECT_TRUE(holds("e7", PAWN, WHITE));
  EXPECT_TRUE(holds("d8", ROOK, BLACK));
}

TEST_F(MakeMoveTest, PinnedPieceIsRefusedWithoutTrace) {
  set_position("4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1");
  Snapshot before = snapshot();
  // The knight on e2 shields its king from the rook on e7. The generator lists the move all the
  // same, and make_move refuses it for the check it would open.
  EXPECT_EQ(play("e2c3"), 0);
  EXPECT_TRUE(snapshot() == before);
}

TEST_F(MakeMoveTest, RightsFollowTheCastleMask) {
  struct Case {
    const char* fen;
    const char* move;
    int rights;
  };
  // The rights are bits: K 1, Q 2, k 4, q 8, all together 15. Moving from or to a corner clears
  // that corner's bit, so h8h5 gives 15 - 4 = 11, and a8a1 clears q and Q for 15 - 8 - 2 = 5. A
  // king move clears both bits of its side.
  const Case cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "h8h5", 11},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1f1", 12},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "a8a1", 5},  // takes on a1: both a-file rights go
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "h1h8", 10},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8d8", 3},
  };
  for (const Case& c : cases) {
    set_position(c.fen);
    ASSERT_EQ(play(c.move), 1) << c.move;
    EXPECT_EQ(position.castle_rights, c.rights) << c.fen << " " << c.move;
  }
}

TEST_F(MakeMoveTest, RepetitionCountWalksTheReversibleMoves) {
  const char* cycle[4] = {"g1f3", "g8f6", "f3g1", "f6g8"};
  for (int i = 0; i < 4; ++i) ASSERT_EQ(play(cycle[i]), 1);
  // Four knight plies lead back to the starting position, which has then occurred once before. The
  // count is of earlier occurrences and leaves out the current one.
  EXPECT_EQ(repetition_count(), 1);
  for (int i = 0; i < 8; ++i) ASSERT_EQ(play(cycle[i % 4]), 1);
  EXPECT_EQ(repetition_count(), 3);
  // This thirteenth ply repeats the position reached after plies 1, 5 and 9, so the count stays at
  // 3 though the position is a different one.
  ASSERT_EQ(play("g1f3"), 1);
  EXPECT_EQ(repetition_count(), 3);
}

TEST_F(MakeMoveTest, RepetitionNeedsMoreThanThreeReversiblePlies) {
  set_position("4k3/8/8/8/8/8/8/4K3 w - - 3 1");
  // Each side needs a move out and a move back to restore a position, so with a clock of 3 no
  // repetition is possible.
  EXPECT_EQ(repetition_count(), 0);
}

TEST_F(MakeMoveTest, TryMoveLeavesThePositionAlone) {
  Snapshot before = snapshot();
  EXPECT_EQ(try_move(find_coordinate_move("e2e4")), 1);
  // Castling is generated from the rights alone, so the move exists here, and it is refused
  // because f1 and g1 are occupied.
  EXPECT_EQ(try_move(find_coordinate_move("e1g1")), 0);
  EXPECT_TRUE(snapshot() == before);
}

// A set-up claims earlier plies it never recorded: undo and the repetition walk stop there.
TEST_F(MakeMoveTest, HistoryFloorAfterASetUp) {
  set_position("4k3/8/8/8/8/8/8/4K2R w - - 60 30");
  // The set-up's move number 30 becomes a count of 29, with no records behind it.
  EXPECT_EQ(position.history_count, 29);
  Snapshot before = snapshot();
  // The count stands at the history floor, so there is nothing to take back and the call must
  // change nothing.
  unmake_move();
  EXPECT_TRUE(snapshot() == before);
  ASSERT_EQ(play("h1h2"), 1);
  // The clock now reads 61, but only one ply has been recorded. Walking back by the clock alone
  // would read records that were never written.
  EXPECT_EQ(repetition_count(), 0);
  unmake_move();
  EXPECT_TRUE(snapshot() == before);
  // The first undo took back h1h2 and reached the floor again, so this second one must do nothing.
  unmake_move();
  EXPECT_TRUE(snapshot() == before);
}

TEST_F(MakeMoveTest, AbsurdMoveNumbersAreBounded) {
  set_position("4k3/8/8/8/8/8/8/4K2R w - - 2147483647 2147483647");
  EXPECT_LE(position.history_count, MAX_SETUP_HISTORY);
  // The bound has to leave room above the set-up history, or make_move would refuse this move as
  // it does with a full history.
  EXPECT_EQ(play("h1h2"), 1);
  set_position("4k3/8/8/8/8/8/8/4K2R w - - -5 -9");
  EXPECT_EQ(position.history_count, 0);
  EXPECT_EQ(position.halfmove_clock, 0);
}

TEST_F(MakeMoveTest, FullHistoryRefusesInsteadOfOverrunning) {
  position.history_count = HISTORY_SIZE;
  // The floor goes up with the count, so none of the slots below it pass for recorded plies.
  position.history_floor = HISTORY_SIZE;
  Snapshot before = snapshot();
  Move m = find_coordinate_move("e2e4");
  EXPECT_EQ(make_move(m), 0);
  EXPECT_TRUE(snapshot() == before);
  // The position is global, so the made-up count is replaced by a fresh game before the test ends.
  new_game();
}

// Moves no generator makes here are refused before anything changes, so their
// records never exist and unmaking can never rebuild a board wrongly.
TEST_F(MakeMoveTest, MovesTheBoardCannotCarryOutAreRefusedUntouched) {
  struct Case {
    const char* fen;
    // Packed by hand as from, to, promotion piece and flags, because play can only reach moves
    // that the generator lists. Squares 20 and 28 are e3 and e4, for example, and 70 lies beyond
    // the last square, 63.
    Move move;
    const char* why;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", pack_move(20, 28, 0, 0), "from an empty square"},
      {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", pack_move(60, 52, 0, 0), "the other side's piece"},
      {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", pack_move(0, 4, 0, MF_CAPTURE), "onto its own king"},
      {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", pack_move(0, 70, 0, 0), "off the board"},
      {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", pack_move(200, 8, 0, 0), "from off the board"},
      {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", pack_move(48, 56, KING, MF_PAWN | MF_PROMOTE), "promotes to a king"},
      {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", pack_move(48, 56, 0, MF_PAWN | MF_PROMOTE), "promotes to nothing"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", pack_move(36, 45, 0, MF_PAWN | MF_EN_PASSANT | MF_CAPTURE),
       "en passant with no pawn behind"},
      {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", pack_move(0, 2, 0, MF_CASTLE), "castles from the rook"},
      {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", pack_move(4, 5, 0, MF_CASTLE), "castles to no castling square"},
  };
  for (const Case& c : cases) {
    set_position(c.fen);
    Snapshot before = snapshot();
    EXPECT_EQ(make_move(c.move), 0) << c.why;
    EXPECT_EQ(move_is_legal(c.move), 0) << c.why;
    // Legality is asked with and without a king guard, and both forms must agree with make_move.
    EXPECT_EQ(move_is_legal(c.move, king_guard()), 0) << c.why;
    EXPECT_TRUE(snapshot() == before) << c.why;
    EXPECT_TRUE(derived_state_consistent()) << c.why;
  }
}

namespace {

// What make_capture must leave exactly as make_move does: the pieces, the sets
// and sums derived from them, the en-passant square and the side to move.
struct Pieces {
  BoardSquare board[64];
  Bitboard by_colour[2], by_piece[8];
  int32_t sums[2][WEIGHT_PLANES];
  // The key, rights and clock are not compared here. walk_captures checks the key by itself, and
  // its Snapshot covers all three once the capture is unmade.
  int ep, side, other, count;
  bool operator==(const Pieces& o) const {
    return std::memcmp(board, o.board, sizeof board) == 0 &&
           std::memcmp(by_colour, o.by_colour, sizeof by_colour) == 0 &&
           std::memcmp(by_piece, o.by_piece, sizeof by_piece) == 0 &&
           std::memcmp(sums, o.sums, sizeof sums) == 0 && ep == o.ep && side == o.side && other == o.other &&
           count == o.count;
  }
};

Pieces pieces() {
  Pieces p;
  // Sizes come from the arrays in Pieces, so their dimensions must match those of position, or the
  // copies would be partial or run past the end.
  std::memcpy(p.board, position.board, sizeof p.board);
  std::memcpy(p.by_colour, position.by_colour, sizeof p.by_colour);
  std::memcpy(p.by_piece, position.by_piece, sizeof p.by_piece);
  std::memcpy(p.sums, position.weight_sums, sizeof p.sums);
  p.ep = position.ep_square;
  p.side = position.side_to_move;
  p.other = position.other_side;
  p.count = position.history_count;
  return p;
}

// The captures of a position whose key make_capture left behind, each made the
// same way again (as the quiescence search goes on) and taken back exactly by
// unmake_capture.
int captures_below(int ply) {
  // The caller passes the ply below its own, so this list does not overwrite the slice the caller
  // is still looping over.
  generate_captures(ply);
  // One guard serves the whole loop because every capture is taken back before the next is tried.
  const KingGuard guard = king_guard();
  int made = 0;
  for (int i = ply_begin[ply]; i < ply_end[ply]; ++i) {
    Snapshot before = snapshot();
    if (make_capture(move_stack[i].move, guard) == 1) {
      ++made;
      // This must hold even while position_key still belongs to an earlier position.
      EXPECT_TRUE(derived_state_consistent());
      unmake_capture();
    }
    // Checked for refused captures too, which must leave no trace either.
    EXPECT_TRUE(snapshot() == before) << move_to_text(move_stack[i].move);
  }
  return made;
}

// Every capture of the tree (walked with make_move), made both ways.
int walk_captures(int depth, int ply = 0) {
  generate_captures(ply);
  const KingGuard guard = king_guard();
  int made = 0;
  for (int i = ply_begin[ply]; i < ply_end[ply]; ++i) {
    Move m = move_stack[i].move;
    Snapshot before = snapshot();
    int expected = make_move(m, guard);
    // Also read when the move was refused, but then it is compared with nothing unless
    // make_capture wrongly accepts.
    Pieces after = pieces();
    if (expected == 1) {
      // The walk goes down while the move stands on the board, and stops going deeper after a
      // failure so that one fault does not repeat through the whole tree.
      if (depth > 1 && !::testing::Test::HasFailure()) made += walk_captures(depth - 1, ply + 1);
      unmake_move();
    }
    EXPECT_TRUE(snapshot() == before);
    int got = make_capture(m, guard);
    EXPECT_EQ(got, expected) << move_to_text(m);
    if (got != 1) {
      EXPECT_TRUE(snapshot() == before) << move_to_text(m);
      continue;
    }
    ++made;
    EXPECT_TRUE(pieces() == after) << move_to_text(m);
    EXPECT_EQ(position.position_key, before.key) << "the key is left alone";
    // A second capture on top of the first shows that make_capture works from a position whose key
    // is out of date, and that both can be undone in turn.
    made += captures_below(ply + 1);
    unmake_capture();
    EXPECT_TRUE(snapshot() == before) << move_to_text(m);
  }
  return made;
}

}  // namespace

TEST_F(MakeMoveTest, CaptureMadeForQuiescenceMatchesMakeMoveAndUnmakesExactly) {
  // In the second position f4e3 takes both pawns off the fourth rank and opens the line from the
  // rook on b4 to the king on h4, so both ways of making it must refuse.
  const char* fens[] = {
      // Exchanges with pins and checks on both sides.
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      // En passant, one of them illegal (the king on the fifth rank).
      "8/8/3p4/KPp4r/1R2Pp1k/8/6P1/8 b - e3 0 1",
      "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
      // Promotions with capture, and the fifty-move counter high.
      "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
      "1r2k1r1/P5P1/8/8/8/8/p5p1/1R2K1R1 b - - 90 60",
  };
  for (const char* fen : fens) {
    set_position(fen);
    // Without this a walk that found no captures would pass having compared nothing.
    EXPECT_GT(walk_captures(3), 0) << fen;
  }
}
