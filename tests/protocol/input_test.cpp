// Protocol lines from bytes: any chunking gives the same lines, long lines are
// cut, held lines come first.
#include "protocol/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace protocol;

namespace {

// Here chunk sets how many bytes the source hands over at a time, and limit is the reader's line
// limit. Lines keep their newline, and a last line without one is still returned.
std::vector<std::string> all_lines(std::string_view text, size_t chunk, size_t limit) {
  TextInput source(text, chunk);
  LineReader reader(source, limit);
  std::vector<std::string> lines;
  std::string line;
  while (reader.read_line(line)) lines.push_back(line);
  return lines;
}

}  // namespace

TEST(LineReader, ChunkingDoesNotChangeTheLines) {
  std::string text = "xboard\nprotover 2\n\n  \nusermove e2e4\nlast";
  std::vector<std::string> expected = {"xboard\n", "protover 2\n", "\n", "  \n", "usermove e2e4\n", "last"};
  for (size_t chunk : {1, 2, 3, 7, 4096}) EXPECT_EQ(all_lines(text, chunk, LINE_LIMIT), expected) << chunk;
  EXPECT_TRUE(all_lines("", 7, LINE_LIMIT).empty());
}

TEST(LineReader, LongLinesKeepTheirStartAndDropTheRest) {
  std::string text = std::string(10000, 'z') + "\nquit\n";
  for (size_t chunk : {1, 100, 4096}) {
    std::vector<std::string> lines = all_lines(text, chunk, LINE_LIMIT);
    ASSERT_EQ(lines.size(), 2u) << chunk;
    // The limit leaves room for the newline: LINE_LIMIT - 1 characters stay, then the newline. The
    // excess is dropped and does not come back as a further line.
    EXPECT_EQ(lines[0], std::string(LINE_LIMIT - 1, 'z') + "\n");
    EXPECT_EQ(lines[1], "quit\n");
  }
  // With a limit of 8, 7 of the 20 letters stay, and no newline is added because the input ended
  // without one.
  EXPECT_EQ(all_lines(std::string(20, 'a'), 3, 8), std::vector<std::string>{"aaaaaaa"});
  // NUL bytes are bytes of the line like any other.
  EXPECT_EQ(all_lines(std::string("\0zz\n", 4), 2, LINE_LIMIT),
            std::vector<std::string>{std::string("\0zz\n", 4)});
}

TEST(CommandInput, HeldLinesComeFirstInOrder) {
  // A chunk of 4096 bytes delivers all three lines at once, so two are already waiting after the
  // first is taken.
  TextInput source("ping 1\nping 2\nping 3\n", 4096);
  CommandInput input(source, LINE_LIMIT);
  std::string line;
  ASSERT_TRUE(input.next(line));
  EXPECT_EQ(line, "ping 1\n");
  EXPECT_TRUE(input.pending());
  // This moves the waiting lines into the held queue. The line held next joins behind them, which
  // gives ping 2, ping 3, force.
  input.hold_arrived();
  EXPECT_TRUE(input.holding());
  input.hold("force\n");
  std::vector<std::string> rest;
  while (input.next(line)) rest.push_back(line);
  EXPECT_EQ(rest, (std::vector<std::string>{"ping 2\n", "ping 3\n", "force\n"}));
  EXPECT_TRUE(input.ended());
}

TEST(Words, FirstWordAndWhatFollows) {
  std::string_view line = " \t usermove  e2e4 \n";
  std::string_view word = first_word(line);
  EXPECT_EQ(word, "usermove");
  // The blanks after the word are kept. Since first_word skips leading blanks, applying it to this
  // remainder yields the next argument.
  EXPECT_EQ(after_word(line, word), "  e2e4 \n");
  EXPECT_EQ(first_word(after_word(line, word)), "e2e4");
  EXPECT_EQ(first_word(""), "");
  EXPECT_EQ(after_word("", first_word("")), "");
}
