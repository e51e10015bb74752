// Book files: counting, loading the good and the malformed, and the weighted random probe.
#include "book/bookfile.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/coord.h"
#include "board/position.h"
#include "board/zobrist.h"
#include "book/book.h"
#include "search/report.h"
#include "support/book_writer.h"
#include "support/engine_fixture.h"

using namespace book;
using testing_support::capture_stdout;

namespace {

namespace fs = std::filesystem;

using testing_support::entry_for;
using testing_support::write_book;

// Book entries and their count are global, so every test loads its own file through start_with and
// TearDown drops the book again. Files live in a directory named after the process id, which keeps
// test processes running at the same time apart.
class BookFileTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // The base set-up must still run: many tests take the current position key and look up e2e4
    // without setting a position themselves.
    EngineTest::SetUp();
    dir_ = fs::temp_directory_path() / ("gd_book_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    capture_stdout([] { free_book(); });
    book_count = 0;
    fs::remove_all(dir_);
  }
  // alloc_book + load_book as start-up runs them; returns what they printed.
  std::string start_with(const fs::path& path, int* loaded = nullptr) {
    // MalformedFiles starts several books in one test, so the previous one is released first,
    // outside the capture whose text is returned.
    capture_stdout([] { free_book(); });
    return capture_stdout([&] {
      alloc_book(path.string());
      int r = load_book(path.string());
      if (loaded) *loaded = r;
    });
  }
  board::Move e2e4() { return board::find_coordinate_move("e2e4"); }
  fs::path dir_;
};

}  // namespace

TEST_F(BookFileTest, RecordLayoutIsLittleEndian) {
  BookEntry e = entry_for(0x5B28478314A5305Eull, e2e4());
  unsigned char bytes[16];
  encode_entry(e, bytes);
  // The least significant byte comes first: the key ends in 0x5E, and that is byte 0.
  const unsigned char key[8] = {0x5E, 0x30, 0xA5, 0x14, 0x83, 0x47, 0x28, 0x5B};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(bytes[i], key[i]) << i;
  // Squares count from a1 = 0 along the ranks, so e2 is 8 * 1 + 4 = 12 and e4 is 8 * 3 + 4 = 28.
  EXPECT_EQ(bytes[8], 12);
  EXPECT_EQ(bytes[9], 28);
  EXPECT_EQ(bytes[10], 0);
  EXPECT_EQ(bytes[11], 24);
  EXPECT_EQ(bytes[12] | bytes[13] | bytes[14] | bytes[15], 0);
  EXPECT_EQ(book_header(), "[Book IO Version: 3.00]");
  EXPECT_EQ(book_header().size(), 23u);
}

// The expected counts all equal the whole file length divided by 16, rounded down, minus one. One
// record with 8 stray bytes is 23 + 16 + 8 = 47 bytes and gives 1; a ninth stray byte makes 48 and
// gives 2; a five-byte file gives -1.
TEST_F(BookFileTest, CountsFromTheFileLength) {
  struct Case {
    size_t records, stray;
    int64_t count;
  } cases[] = {{0, 0, 0}, {1, 8, 1}, {1, 9, 2}, {10000, 0, 10000}};
  for (const Case& c : cases) {
    fs::path p = dir_ / "count.glw";
    write_book(p, std::vector<BookEntry>(c.records, entry_for(1, 2)), book_header(), c.stray);
    EXPECT_EQ(count_book_entries(p.string()), c.count) << c.records << "+" << c.stray;
  }
  EXPECT_EQ(count_book_entries(""), 1);
  // A file that cannot be opened counts as one entry, not zero, so a caller cannot tell from the
  // count that the book is missing.
  EXPECT_EQ(count_book_entries((dir_ / "missing.glw").string()), 1);
  std::ofstream(dir_ / "tiny.glw") << "[Book";
  EXPECT_EQ(count_book_entries((dir_ / "tiny.glw").string()), -1);
}

TEST_F(BookFileTest, SizeMessageAndFootprint) {
  fs::path p = dir_ / "big.glw";
  write_book(p, std::vector<BookEntry>(10000, entry_for(1, 2)), book_header());
  std::string out = start_with(p);
  // A megabyte is 1,000,000 bytes here: 10000 * 16 = 160,000 bytes print as 0.16, where 2^20 would
  // give 0.15.
  EXPECT_NE(out.find("Openning book memory allocated.\nBook size: 10000\tBook memory footprint: 0.16 MB\n"),
            std::string::npos)
      << out;
}

TEST_F(BookFileTest, MalformedFiles) {
  // Starting from -1 shows that the 0 checked below really came from load_book.
  int loaded = -1;
  std::string out = start_with(dir_ / "missing.glw", &loaded);
  EXPECT_NE(out.find("Book file " + (dir_ / "missing.glw").string() + " not found.\n"), std::string::npos);
  EXPECT_EQ(loaded, 0);

  std::ofstream(dir_ / "tiny.glw") << "[Book";
  out = start_with(dir_ / "tiny.glw", &loaded);
  // The count of -1 for so short a file is shown as size 0, and comparing the whole output shows
  // that load_book adds no message of its own.
  EXPECT_EQ(out, "Openning book memory allocated.\nBook size: 0\tBook memory footprint: 0.00 MB\n");
  EXPECT_EQ(loaded, 0);

  // The record matches the current position, so if the old format were loaded after all, the probe
  // below would return e2e4 instead of 0.
  write_book(dir_ / "v2.glw", {entry_for(board::position.position_key, e2e4())}, "[Book IO Version: 2.00]");
  out = start_with(dir_ / "v2.glw", &loaded);
  std::string name = (dir_ / "v2.glw").string();
  EXPECT_NE(out.find("Cannot read book file " + name +
                     ". The format is not supported by this version of Glimmerdrake.\n"
                     "Please provide a book with IO version: 3.00\n\n"),
            std::string::npos);
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(probe_book().move, 0u);
}

TEST_F(BookFileTest, OnlyTheVersionBytesAreChecked) {
  // This header is also 23 characters long and has 3.00 at the same offset, 18, so the record
  // behind it starts where the loader expects it.
  write_book(dir_ / "odd.glw", {entry_for(board::position.position_key, e2e4())}, "{Some other header3.00]");
  int loaded = 0;
  std::string out = start_with(dir_ / "odd.glw", &loaded);
  EXPECT_EQ(loaded, 1);
  EXPECT_NE(out.find("Opening book " + (dir_ / "odd.glw").string() + " loaded!\n"), std::string::npos);
  BookChoice c = probe_book();
  EXPECT_EQ(c.move, e2e4());
  // The printed number counts from 1, while BookChoice::index counts from 0.
  EXPECT_EQ(capture_stdout([&] { search::print_book_choice(c); }),
            "Choosing move 1 from 1 possible moves in book.\n");
}

TEST_F(BookFileTest, TrailingBytesKeepTheWholeRecords) {
  write_book(dir_ / "t.glw", {entry_for(board::position.position_key, e2e4())}, book_header(), 9);
  int loaded = 0;
  start_with(dir_ / "t.glw", &loaded);
  EXPECT_EQ(loaded, 1);
  // The 48-byte file is counted as two entries though it holds one whole record. The spare entry
  // keeps a zero key, which the probe treats as the end of the book.
  EXPECT_EQ(book_count, 2);
  EXPECT_EQ(book_entries[1].key_low | book_entries[1].key_high, 0u);
  EXPECT_EQ(probe_book().move, e2e4());
}

TEST_F(BookFileTest, HeaderAloneIsAnEmptyBook) {
  write_book(dir_ / "h.glw", {}, book_header());
  int loaded = 0;
  std::string out = start_with(dir_ / "h.glw", &loaded);
  // An empty book is a successful load, unlike the failures above that return 0.
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(probe_book().count, 0);
}

// Three records of A and one of B: A comes up three times as often.
TEST_F(BookFileTest, ChoiceFollowsTheRecordFrequency) {
  board::HashKey key = board::position.position_key;
  board::Move a = e2e4(), b = board::find_coordinate_move("d2d4");
  write_book(
      dir_ / "f.glw",
      {entry_for(key, a), entry_for(12345, b), entry_for(key, b), entry_for(key, a), entry_for(key, a)},
      book_header());
  start_with(dir_ / "f.glw");
  // probe_book draws from the shared generator, so a fixed seed makes the 4000 choices repeatable.
  board::seed_rand15(42);
  int count_a = 0, count_b = 0;
  for (int i = 0; i < 4000; ++i) {
    BookChoice c = probe_book();
    EXPECT_EQ(c.count, 4) << "the record of another key is not counted";
    // The matching records in file order are a, b, a, a, with the foreign key skipped, so index 1
    // is the only one that gives b.
    EXPECT_EQ(c.move, c.index == 1 ? b : a) << "the move is the index-th matching record's";
    count_a += c.move == a;
    count_b += c.move == b;
  }
  EXPECT_EQ(count_a + count_b, 4000);
  // The standard deviation of this share is about 0.007 for 4000 draws, so 0.03 leaves more than
  // four of them on either side.
  EXPECT_NEAR(count_a / 4000.0, 0.75, 0.03);
  board::init_keys();
}

TEST_F(BookFileTest, RecordsBehindAZeroKeyAreIgnored) {
  board::HashKey key = board::position.position_key;
  write_book(dir_ / "z.glw",
             {entry_for(key, e2e4()), entry_for(0, 0), entry_for(key, board::find_coordinate_move("d2d4"))},
             book_header());
  start_with(dir_ / "z.glw");
  for (int i = 0; i < 50; ++i) {
    BookChoice c = probe_book();
    EXPECT_EQ(c.move, e2e4());
    // The second matching record lies behind the zero key, so the scan has to stop there and count
    // 1, not 2.
    EXPECT_EQ(c.count, 1);
  }
}

// A directory opens for reading here and reports an absurd length; taken for a
// book it made start-up fail for want of memory. It is no book at all.
TEST_F(BookFileTest, ADirectoryIsAMissingBook) {
  fs::create_directories(dir_ / "sub.glw");
  // Starting from 1 makes sure that the 0 below was written by load_book.
  int loaded = 1;
  std::string out = start_with(dir_ / "sub.glw", &loaded);
  std::string name = (dir_ / "sub.glw").string();
  EXPECT_EQ(out,
            "Openning book memory allocated.\nBook size: 1\tBook memory footprint: 0.00 MB\n"
            "Book file " +
                name + " not found.\nBook file " + name + " was not read: it is a directory.\n");
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(probe_book().count, 0);
}
