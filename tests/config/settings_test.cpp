// Settings file: "#" key value pairs, defaults, repeats and odd text.
#include "config/settings.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/engine_fixture.h"

using testing_support::capture_stdout;

namespace {

namespace fs = std::filesystem;

// The book field holds the name as written in the file or by default; Cases puts the directory in
// front of it before comparing.
struct Case {
  const char* text;
  int megabytes;
  std::string book;
};

struct Result {
  int megabytes;
  std::string book;
  std::string printed;
};

// Each call writes the text to a file, reads it back through read_settings while capturing the
// output, and removes the file. The process id keeps test programs running side by side apart, but
// calls within one process reuse the same name and so must not overlap.
Result read_text(const std::string& text) {
  fs::path p = fs::temp_directory_path() / ("gd_settings_" + std::to_string(::getpid()) + ".ini");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before read_settings opens it. Binary mode keeps the line ends exactly as the case gives
  // them.
  std::ofstream(p, std::ios::binary) << text;
  config::Settings settings;
  std::string printed = capture_stdout([&] { settings = config::read_settings(p.string()); });
  fs::remove(p);
  return {settings.tt_megabytes, settings.book_file_name, printed};
}

}  // namespace

TEST(Settings, MissingFileGivesDefaults) {
  config::Settings settings;
  std::string printed = capture_stdout([&] { settings = config::read_settings("/nonexistent/dir/x.ini"); });
  EXPECT_EQ(printed, "No /nonexistent/dir/x.ini file found - setting INI keys to default values.\n");
  EXPECT_EQ(settings.tt_megabytes, 4);
  // With no file there is no directory to join, so the default book name stays bare. In Cases the
  // same default is expected beside the file that was found.
  EXPECT_EQ(settings.book_file_name, "iccf10k.glw");
}

TEST(Settings, Cases) {
  const std::string long_name(300, 'b');
  // White space, line ends included, may separate "#", key and value, so "#  KEY", a blank line
  // and "12 trailing words" give 12. A repeated key takes its last value: 8 and then 16 leaves 16.
  // A key whose value is missing does not fall back to its default: the size becomes 0 and the
  // book name empty.
  const Case cases[] = {
      {"#OPENING_BOOK_FILENAME my.glw\n", 4, "my.glw"},
      {"#TRANSPOSITION_TABLE_MEMORY_MB 32\n", 32, "iccf10k.glw"},
      {"TRANSPOSITION_TABLE_MEMORY_MB 16\n", 4, "iccf10k.glw"},   // no "#"
      {"#transposition_table_memory_mb 16\n", 4, "iccf10k.glw"},  // case matters
      {"#TRANSPOSITION_TABLE_MEMORY_MB 8\n#TRANSPOSITION_TABLE_MEMORY_MB 16\n", 16, "iccf10k.glw"},
      {"#TRANSPOSITION_TABLE_MEMORY_MB 8MB\n", 8, "iccf10k.glw"},
      {"#  TRANSPOSITION_TABLE_MEMORY_MB\n\n  12 trailing words\n", 12, "iccf10k.glw"},
      {"# a comment line\n#OPENING_BOOK_FILENAME b.glw", 4, "b.glw"},
      {"#TRANSPOSITION_TABLE_MEMORY_MB", 0, "iccf10k.glw"},  // value missing
      {"#OPENING_BOOK_FILENAME", 4, ""},
      {"#TRANSPOSITION_TABLE_MEMORY_MB many\n", 0, "iccf10k.glw"},
      {"#TRANSPOSITION_TABLE_MEMORY_MB -5\n", -5, "iccf10k.glw"},
      {"#TRANSPOSITION_TABLE_MEMORY_MB 99999999999999999999\n", 2147483647, "iccf10k.glw"},
      {"#OPENING_BOOK_FILENAME x.glw\n#", 4, "x.glw"},  // final "#" applies nothing
      {"", 4, "iccf10k.glw"},
  };
  // A relative book name is taken relative to the settings file's directory.
  auto beside = [](const std::string& book) {
    // An empty name must stay empty: joining it to the directory would give the directory itself
    // with a separator at its end.
    return book.empty() ? book : (fs::temp_directory_path() / book).string();
  };
  for (const Case& c : cases) {
    Result r = read_text(c.text);
    EXPECT_EQ(r.megabytes, c.megabytes) << c.text;
    EXPECT_EQ(r.book, beside(c.book)) << c.text;
    // The message begins with the file's path, which changes with the process id, so just its
    // fixed tail is looked for.
    EXPECT_NE(r.printed.find("found. Loading engine attributes.\n"), std::string::npos);
  }
  Result r = read_text("#OPENING_BOOK_FILENAME " + long_name);
  EXPECT_EQ(r.book, beside(long_name)) << "a long path is kept whole";
  r = read_text("#OPENING_BOOK_FILENAME /abs/book.glw");
  EXPECT_EQ(r.book, "/abs/book.glw");
}

TEST(Settings, DecimalConversion) {
  // Leading blanks and one sign are accepted, and reading stops at the first character that is not
  // a digit, so "  7x" gives 7. Text with no leading number gives 0, and a value out of range is
  // held at the nearest int limit. The lowest int is written as -2147483647 - 1 because 2147483648
  // does not fit an int literal.
  struct {
    const char* text;
    int value;
  } cases[] = {{"42", 42},
               {"  7x", 7},
               {"+3", 3},
               {"-12", -12},
               {"", 0},
               {"x1", 0},
               {"-99999999999", -2147483647 - 1}};
  for (const auto& c : cases) EXPECT_EQ(config::decimal_value(c.text), c.value) << c.text;
}

// A line that starts with a known key but lacks its '#' is told once, with its
// line; prose, settings and keys after a '#' are not.
TEST(Settings, KeyWithoutItsHashIsReported) {
  struct {
    const char* text;
    // An empty report means that nothing at all may follow the loading message.
    std::string report;
    int megabytes;
  } cases[] = {
      {"TRANSPOSITION_TABLE_MEMORY_MB 16\n",
       "line 1: TRANSPOSITION_TABLE_MEMORY_MB without its '#' is ignored.\n", 4},
      {"prose\n  OPENING_BOOK_FILENAME x.glw\n#TRANSPOSITION_TABLE_MEMORY_MB 8",
       "line 2: OPENING_BOOK_FILENAME without its '#' is ignored.\n", 8},
      {"TRANSPOSITION_TABLE_MEMORY_MB", "line 1: TRANSPOSITION_TABLE_MEMORY_MB without its '#' is ignored.\n",
       4},
      {"a\n\nb\nTRANSPOSITION_TABLE_MEMORY_MB#OPENING_BOOK_FILENAME x.glw\n",
       "line 4: TRANSPOSITION_TABLE_MEMORY_MB without its '#' is ignored.\n", 4},
      {"#TRANSPOSITION_TABLE_MEMORY_MB\nTRANSPOSITION_TABLE_MEMORY_MB\n", "",
       0},                                                // the value, on the next line
      {"#\nTRANSPOSITION_TABLE_MEMORY_MB 12\n", "", 12},  // the key, on the next line
      {"# TRANSPOSITION_TABLE_MEMORY_MB 12\n", "", 12},
      {"the key TRANSPOSITION_TABLE_MEMORY_MB sets the table size\n", "", 4},
      {"TRANSPOSITION_TABLE_MEMORY_MBX 3\ntransposition_table_memory_mb 3\n", "", 4},
  };
  for (const auto& c : cases) {
    Result r = read_text(c.text);
    size_t found = r.printed.find("attributes.\n");
    // Going on without a match would add 12 to npos, which wraps round to 11 and cuts the output
    // at an unrelated place.
    ASSERT_NE(found, std::string::npos);
    // The text searched for is 12 characters long with its newline, so this keeps what was printed
    // after the loading message.
    std::string after = r.printed.substr(found + 12);
    // The first newline must also be the last character, which proves that exactly one line was
    // printed. Text in front of the report on that line is left open.
    if (c.report.empty()) EXPECT_EQ(after, "") << c.text;
    else EXPECT_TRUE(after.ends_with(c.report) && after.find('\n') == after.size() - 1) << c.text << after;
    EXPECT_EQ(r.megabytes, c.megabytes) << c.text;
  }
}

// The shipped file explains itself in lines the reader skips: it sets what it
// says and reports nothing.
TEST(Settings, ShippedFileReadsCleanly) {
  std::string name = std::string(GD_SOURCE_DIR) + "/glimmerdrake_5_00.ini";
  config::Settings settings;
  std::string printed = capture_stdout([&] { settings = config::read_settings(name); });
  EXPECT_EQ(printed, name + " found. Loading engine attributes.\n");
  EXPECT_EQ(settings.tt_megabytes, 64);
  EXPECT_EQ(settings.book_file_name, std::string(GD_SOURCE_DIR) + "/books/openings.glw");
  std::ifstream in(name);
  int hashes = 0;
  // The comparison adds 1 for a line holding "#" and 0 otherwise, so two signs on one line would
  // count once.
  for (std::string line; std::getline(in, line);) hashes += line.find('#') != std::string::npos;
  EXPECT_EQ(hashes, 2) << "only the two settings carry a '#'";
}
