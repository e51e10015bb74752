// The PGN scanner: which tokens come out of which text, and where a game ends.
#include "book/pgn.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Games = std::vector<std::vector<std::string>>;

// A read-write temporary file holding the text, positioned at its start.
struct TextFile {
  std::FILE* f = std::tmpfile();
  explicit TextFile(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
  }
  ~TextFile() { std::fclose(f); }
};

// Reads every game the way the compiler does, without a ply limit; an unfinished
// game at the end of the file is kept, marked by a last token "<eof>".
Games read_games(const std::string& text) {
  TextFile file(text);
  book::PgnReader reader(file.f);
  Games games;
  while (book::pgn_next_game(reader)) {
    games.emplace_back();
    std::string_view token;
    for (;;) {
      if (!book::pgn_next_token(reader, token)) {
        games.back().push_back("<eof>");
        return games;
      }
      games.back().emplace_back(token);
      if (book::game_ends_ahead(reader)) break;
    }
  }
  return games;
}

struct ReaderCase {
  const char* name;
  std::string text;
  Games games;
};

const std::string TAGS = "[Event \"Club 2002.11.29\"]\n[Round \"3.1\"]\n\n";

const ReaderCase Cases[] = {
    {"tag values with dots and digits give no tokens",
     TAGS + "1. e4 e5 2. Nf3 Nc6 1-0\n",
     {{"e4", "e5", "Nf3", "Nc6"}}},
    {"no blank after the dot", TAGS + "1.e4 e5 2.Nf3 Nc6 0-1\n", {{"e4", "e5", "Nf3", "Nc6"}}},
    {"draw", TAGS + "1. d4 d5 1/2-1/2\n", {{"d4", "d5"}}},
    {"asterisk after the second move", TAGS + "1. d4 d5 *\n" + TAGS + "1. c4 *\n", {{"d4", "d5"}, {"c4"}}},
    {"end of the file after a move", TAGS + "1. d4 d5\n", {{"d4", "d5"}}},
    {"comment in mid-game", TAGS + "1. e4 e5 2. Nf3 {best} Nc6 3. Bb5 1-0\n", {{"e4", "e5", "Nf3"}}},
    {"CRLF line ends", "[A \"1\"]\r\n\r\n1. e4 e5\r\n2. Nf3 1-0\r\n", {{"e4", "e5", "Nf3"}}},
    {"black's move number", TAGS + "1. e4 1... e5 2. Nf3 1-0\n", {{"e4", "e5", "Nf3"}}},
    {"a game without moves runs into the next",
     "[A \"1\"]\n\n1-0\n\n[B \"2\"]\n\n1. d4 d5 1-0\n",
     {{"d4", "d5"}}},
    {"tabs are not separators", TAGS + "1. e4\te5 2. d4 1-0\n", {{"e4\te5", "d4"}}},
    {"a token too long comes back empty, and still counts in its pair",
     TAGS + "1. e4 abcdefghijklmnopqrstuvwxyz 2. d4 d5 1-0\n",
     {{"e4", "", "d4", "d5"}}},
    {"fifteen characters fit", TAGS + "1. abcdefghijklmno 1-0\n", {{"abcdefghijklmno"}}},
    {"sixteen do not", TAGS + "1. abcdefghijklmnop 1-0\n", {{""}}},
    {"unfinished last token is lost at the end of the file",
     TAGS + "1. e4 e5 2. Nf3 Nc6 3. Bb5",
     {{"e4", "e5", "Nf3", "Nc6", "<eof>"}}},
    {"no game at all", "1. e4 e5 1-0\n", {}},
    {"stray closing bracket hides the rest", TAGS + "1. e4 ] e5 2. d4 1-0\n", {{"e4", "<eof>"}}},
    {"a bracket inside the moves is counted", TAGS + "1. e4 [%clk 1:00] e5 1-0\n", {{"e4", "e5"}}},
};

}  // namespace

TEST(PgnReader, TableOfCases) {
  for (const ReaderCase& c : Cases) EXPECT_EQ(read_games(c.text), c.games) << c.name;
}

TEST(PgnReader, LookingAheadConsumesNoToken) {
  TextFile file(TAGS + "1. e4   \n\n  e5 2. Nf3 1-0\n");
  book::PgnReader reader(file.f);
  ASSERT_TRUE(book::pgn_next_game(reader));
  std::string_view token;
  ASSERT_TRUE(book::pgn_next_token(reader, token));
  EXPECT_EQ(token, "e4");
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(book::game_ends_ahead(reader));
  ASSERT_TRUE(book::pgn_next_token(reader, token));
  EXPECT_EQ(token, "e5");
  ASSERT_TRUE(book::pgn_next_token(reader, token));
  EXPECT_EQ(token, "Nf3");
  EXPECT_TRUE(book::game_ends_ahead(reader));
  EXPECT_TRUE(book::game_ends_ahead(reader));
}

// A result marker needs its whole text: half of "1/2-1/2" is read on as a token.
TEST(PgnReader, OnlyWholeResultsEndTheGame) {
  EXPECT_EQ(read_games(TAGS + "1. e4 1/2 e5 1-0\n"), (Games{{"e4", "1/2", "<eof>"}}));
  EXPECT_EQ(read_games(TAGS + "1. e4 1-\n"), (Games{{"e4", "1-"}}));
  EXPECT_EQ(read_games(TAGS + "1. e4 1-"), (Games{{"e4"}}));  // fewer than three bytes left
}

// Look-ahead across the buffer's edge and across long runs of separators.
TEST(PgnReader, LongFilesAndLongGaps) {
  std::string text = TAGS;
  for (int i = 1; i <= 5000; ++i) text += std::to_string(i) + ". Nf3 Ng1 ";
  text += std::string(200000, ' ') + "1-0\n" + TAGS + "1. d4" + std::string(100000, '\n') + "*";
  Games games = read_games(text);
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(games[0].size(), 10000u);
  EXPECT_EQ(games[0][9999], "Ng1");
  EXPECT_EQ(games[1], (std::vector<std::string>{"d4"}));
}
