// The driver's book probe: a book file is outside input, so its moves are checked.
#include "search/driver.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board/coord.h"
#include "board/makemove.h"
#include "board/position.h"
#include "book/book.h"
#include "book/bookfile.h"
#include "support/book_writer.h"
#include "support/engine_fixture.h"

using namespace board;
using testing_support::capture_stdout;
using testing_support::entry_for;
using testing_support::set_position;

namespace {

namespace fs = std::filesystem;

// Checks that choose_move plays a book move only when it is legal in the position in play.
// book_with() writes a one-record book for the current position key and loads it, so the position
// must be set first. choose() then runs a shallow, silent search with the book in place.
class DriverBookTest : public testing_support::EngineTest {
 protected:
  // The loaded book is global, so it is emptied here, or later tests would probe it.
  void TearDown() override {
    capture_stdout([] { book::free_book(); });
    book::book_count = 0;
    fs::remove(path_);
  }
  // A book holding one record: the move for the position in play.
  void book_with(Move m) {
    testing_support::write_book(path_, {entry_for(position.position_key, m)});
    capture_stdout([&] {
      // The previous case's book is released before the table is allocated and filled for the new
      // file.
      book::free_book();
      book::alloc_book(path_.string());
      book::load_book(path_.string());
    });
  }
  search::SearchResult choose() {
    search::SearchLimits limits;
    limits.depth = 2;
    search::SilentObserver quiet;
    return search::choose_move(limits, quiet);
  }
  // The process id keeps test programs running side by side from sharing a file.
  fs::path path_ = fs::temp_directory_path() / ("gd_driver_" + std::to_string(::getpid()) + ".glw");
};

}  // namespace

TEST_F(DriverBookTest, AGeneratedLegalBookMoveIsPlayed) {
  // Looked up rather than packed by hand, so that it carries the right flags.
  Move e2e4 = find_coordinate_move("e2e4");
  book_with(e2e4);
  search::SearchResult r = choose();
  EXPECT_TRUE(r.from_book);
  EXPECT_EQ(r.move, e2e4);
}

TEST_F(DriverBookTest, BookMovesThatAreNotLegalHereAreNeverPlayed) {
  // Squares count from a1 = 0: 12 to 18 is e2 to c3, which would uncover the e-file to the rook on
  // e7.
  struct Case {
    const char* fen;
    Move move;
    const char* why;
  } cases[] = {
      {"4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", pack_move(12, 18, 0, 0), "pinned knight: generated, not legal"},
      {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", pack_move(20, 28, 0, 0), "from an empty square"},
      {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", pack_move(7, 4, 0, MF_CAPTURE), "onto its own piece"},
      {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", pack_move(7, 200, 0, 0), "to a square off the board"},
      {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", pack_move(4, 5, 0, MF_CASTLE), "right squares, wrong flags"},
      {"4k3/8/8/8/8/8/P7/4K3 w - - 0 1", pack_move(8, 24, 0, MF_PAWN), "double step without its flag"},
  };
  for (const Case& c : cases) {
    set_position(c.fen);
    book_with(c.move);
    HashKey key = position.position_key;
    search::SearchResult r = choose();
    EXPECT_FALSE(r.from_book) << c.why;
    EXPECT_NE(r.move, c.move) << c.why;
    EXPECT_EQ(try_move(r.move), 1) << c.why << ": the search's move is played instead";
    // Neither the probe nor the search nor try_move may leave the position changed.
    EXPECT_EQ(position.position_key, key) << c.why;
  }
}
