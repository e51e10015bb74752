// Scripted UCI sessions: positions, searches and options, through the loop.
#include "protocol/uci.h"

#include <string>
#include <vector>

#include "board/coord.h"
#include "board/gameend.h"
#include "board/makemove.h"
#include "board/position.h"
#include "board/zobrist.h"
#include "search/tt.h"
#include "support/engine_fixture.h"
#include "support/scripted_input.h"

using namespace protocol;
using testing_support::capture_stdout;
using testing_support::lines_of;
using testing_support::starts;

namespace {

// Feeds scripted command text through uci_loop, or single lines through uci_line, and checks the
// printed replies together with the global state they leave. session() runs a whole script and
// returns what follows the identification block, so tests can compare replies alone.
// legal_best_move() then judges the last answer against board::position, which still holds the
// searched position because the script has ended. Tests that need lines to arrive in the middle of
// a search use ScriptedInput instead, whose chunks are delivered one after another.
class UciTest : public testing_support::ProtocolTest {};

// Output after the identification block the loop opens with. The input is all
// there before the loop starts, as in a pipe written at once.
std::string session(const std::string& text) {
  TextInput source(text, text.size());
  std::string out = capture_stdout([&] { uci_loop(source); });
  size_t ok = out.find("uciok\n");
  // "uciok\n" is six characters, so the result starts right behind it. Without a uciok the whole
  // output comes back, and a failing comparison then shows it.
  return ok == std::string::npos ? out : out.substr(ok + 6);
}

// The move of the bestmove line, checked legal in the position in play.
bool legal_best_move(const std::string& out) {
  // The last answer is taken, since a script may hold several searches. For "bestmove e2e4\n" at 0
  // the line end is at 13, so 13 - 0 - 9 = 4 characters are parsed. The text runs to the end of
  // the line, so nothing may follow the move.
  size_t at = out.rfind("bestmove ");
  if (at == std::string::npos) return false;
  std::string text = out.substr(at + 9, out.find('\n', at) - at - 9);
  return board::parse_coordinate_move(text) != 0;
}

}  // namespace

TEST_F(UciTest, TheLoopOpensAsTheUciCommandAnswers) {
  // session() would cut off the identification block, which is the very thing checked here, so the
  // loop is run directly.
  TextInput source("uci\nisready\nquit\n", 0);
  std::string out = capture_stdout([&] { uci_loop(source); });
  std::vector<std::string> lines = lines_of(out);
  ASSERT_GE(lines.size(), 8u) << out;
  EXPECT_EQ(lines[1], "id name Glimmerdrake 5.00");
  EXPECT_TRUE(starts(lines[2], "id author "));
  for (const char* option : {"option name Hash type spin", "option name OwnBook type check",
                             "option name Book File type string", "option name Clear Hash type button"})
    EXPECT_NE(out.find(option), std::string::npos) << option;
  // "uciok\n" and "readyok\n" are 6 + 8 = 14 characters: isready is answered last and quit prints
  // nothing. The size check above keeps this subtraction from running below zero.
  EXPECT_EQ(out.substr(out.size() - 14), "uciok\nreadyok\n") << out;
  // Commands with nothing to do, unknown words and an empty line must all pass without a reply.
  EXPECT_EQ(session("stop\nponderhit\ndebug on\nfoo\nregister later\n\nquit\n"), "");
}

TEST_F(UciTest, PositionsAreSetUpWithTheirMovesPlayed) {
  EXPECT_EQ(session("position startpos moves e2e4 e7e5 g1f3\nquit\n"), "");
  EXPECT_EQ(board::position.history_count, 3);
  // The key kept with the position must equal one computed afresh from the board; a difference
  // would mean that playing the moves let the two drift apart.
  EXPECT_EQ(board::position.position_key, board::compute_key());
  // Repetition sees moves given in the position command.
  session("position startpos moves g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8\nquit\n");
  // The knights go out and back twice, so the starting position stands at plies 0, 4 and 8, and
  // the last one must find the earlier ones in the history.
  EXPECT_NE(board::repetition_count(), 0);
  session("position fen 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1 moves e2e4 e8d7\nquit\n");
  // Squares count from a1 = 0 along the ranks, so e4 is 3 * 8 + 4 = 28.
  EXPECT_EQ(board::position.board[28].piece, board::PAWN);
  EXPECT_EQ(board::position.history_count, 2);
}

TEST_F(UciTest, BrokenPositionsAndMovesAreReportedAndLeaveASoundPosition) {
  struct Case {
    const char* line;
    const char* reply;
    // Plies left on the board afterwards. Moves before the first illegal one stay played and the
    // rest are dropped: "e2e4 e2e4 e7e5" stops at 1, although e7e5 would have been legal by then.
    // Moves behind a refused FEN are still played, so "garbage moves e2e4" gives 1.
    int plies;
  } cases[] = {
      {"position fen 8/8/8/8/8/8/8/8 w - - 0 1", "info string Illegal position", 0},
      {"position fen garbage moves e2e4", "info string Illegal position", 1},
      {"position fen", "info string Illegal position", 0},
      {"position startpos moves e2e4 e2e4 e7e5", "info string Illegal move: e2e4", 1},
      {"position startpos moves e2e4 e7e5 zz", "info string Illegal move: zz", 2},
      {"position startpos moves e2e4 e7e5 e1e2e3e4e5", "info string Illegal move: e1e2e3e4e5", 2},
      {"position startpos moves", "", 0},
      {"position", "", 0},
  };
  for (const Case& c : cases) {
    std::string out = session(std::string(c.line) + "\nquit\n");
    EXPECT_TRUE(starts(out, c.reply)) << c.line << ": " << out;
    EXPECT_EQ(board::position.history_count, c.plies) << c.line;
    EXPECT_EQ(board::position.position_key, board::compute_key()) << c.line;
  }
}

TEST_F(UciTest, GoPrintsOneInfoLinePerIterationThenTheBestMove) {
  // The book is switched off because a book move would be answered without the iterations whose
  // info lines are counted here.
  std::string out =
      session("setoption name OwnBook value false\nposition startpos moves e2e4\ngo depth 3\nquit\n");
  std::vector<std::string> lines = lines_of(out);
  // Three iterations and the bestmove line. This has to be an assertion that ends the test, since
  // the lines are indexed below.
  ASSERT_EQ(lines.size(), 4u) << out;
  for (int d = 1; d <= 3; ++d) {
    EXPECT_TRUE(starts(lines[d - 1], "info depth " + std::to_string(d) + " score cp ")) << lines[d - 1];
    for (const char* field : {" nodes ", " nps ", " time ", " pv "})
      EXPECT_NE(lines[d - 1].find(field), std::string::npos) << lines[d - 1];
  }
  EXPECT_TRUE(starts(lines[3], "bestmove ")) << out;
  EXPECT_TRUE(legal_best_move(out)) << out;
}

TEST_F(UciTest, GoAnswersEveryKindOfLimitWithALegalMove) {
  // Every script plays d2d4 first, so Black is to move and btime is the clock that counts. Zero or
  // negative limits must still yield a move, and so must searchmoves with e2e4, which Black cannot
  // play.
  const char* goes[] = {"go depth 0",
                        "go depth -4",
                        "go nodes 3000",
                        "go movetime 50",
                        "go wtime 1000 btime 1000 winc 0 binc 0",
                        "go wtime 60000 btime 60000 movestogo 40 depth 2",
                        "go wtime 0 btime 0",
                        "go movetime -5 depth 2",
                        "go searchmoves e2e4 depth 1"};
  for (const char* go : goes) {
    std::string out = session(std::string("position startpos moves d2d4\n") + go + "\nquit\n");
    EXPECT_TRUE(legal_best_move(out)) << go << ": " << out;
  }
}

TEST_F(UciTest, MatesAndPositionsWithoutMoves) {
  std::string out = session("position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1\ngo depth 3\nquit\n");
  // The blank after the number keeps "mate 1" from matching "mate 10" or higher.
  EXPECT_NE(out.find("score mate 1 "), std::string::npos) << out;
  EXPECT_NE(out.find("bestmove a1a8\n"), std::string::npos) << out;
  out = session("position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1 moves a1a8\ngo depth 2\nquit\n");
  EXPECT_NE(out.find("bestmove 0000\n"), std::string::npos) << out;  // mated
  out = session("position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1\ngo depth 2\nquit\n");
  EXPECT_NE(out.find("bestmove 0000\n"), std::string::npos) << out;  // stalemated
  out = session("position fen 6k1/8/8/8/8/1r6/r7/7K b - - 0 1\ngo depth 4\nquit\n");
  // Scores are from the side to move: Black mates at once with b3b1, so the number is positive.
  EXPECT_NE(out.find("score mate 1 "), std::string::npos) << out;
  out = session("position fen 6k1/8/8/8/8/1r6/r7/7K w - - 0 1\ngo depth 4\nquit\n");
  // The same pieces with White to move. The rook on a2 covers the second rank, so h1g1 is the only
  // move, and b3b1 then mates: one move away, but against the side to move, hence -1.
  EXPECT_NE(out.find("score mate -1 "), std::string::npos) << out;
  EXPECT_NE(out.find("bestmove h1g1\n"), std::string::npos) << out;
}

TEST_F(UciTest, HashIsResizedOrKeptAndSaysSo) {
  EXPECT_EQ(session("setoption name Hash value 2\nquit\n"), "");
  EXPECT_EQ(search::tt_megabytes, 2);
  // The size kept is the one the previous session set, so the table outlives the loop. Each
  // refusal names the size asked for and the size that stays.
  EXPECT_EQ(session("setoption name Hash value 0\nsetoption name Hash value 9999999\nquit\n"),
            "info string Hash of 0 MB cannot be had: keeping 2 MB\n"
            "info string Hash of 9999999 MB cannot be had: keeping 2 MB\n");
  EXPECT_EQ(search::tt_megabytes, 2);
  EXPECT_EQ(session("setoption name Clear Hash\nsetoption name Nonsense value 3\nsetoption\nquit\n"), "");
}

// stop, isready and quit while it searches; other commands wait for bestmove.
TEST_F(UciTest, InputDuringTheSearchIsAnsweredOrHeld) {
  std::string start = "position startpos moves e2e4 e7e5\ngo infinite\n";
  {
    // The first chunk starts the search; the later ones reach the engine while it is thinking.
    testing_support::ScriptedInput input({start, "isready\nposition startpos\nisready\n", "stop\n", "quit\n"},
                                         3);
    std::string out = capture_stdout([&] { uci_loop(input); });
    size_t ready = out.find("readyok"), best = out.find("bestmove ");
    ASSERT_NE(best, std::string::npos) << out;
    // The second isready stands behind a held position command and is still answered during the
    // search. If no readyok came at all, ready + 1 wraps to 0 and this search finds nothing
    // either, so the one check covers both replies.
    EXPECT_LT(out.find("readyok", ready + 1), best) << out;  // both at once
    EXPECT_EQ(board::position.history_count, 0);             // the position was set up after the search
  }
  {
    // The move time is far too long to run out first, so it is quit that ends the search, and it
    // does so without a bestmove.
    testing_support::ScriptedInput input({"position startpos\ngo movetime 1000000\n", "quit\n"}, 3);
    std::string out = capture_stdout([&] { uci_loop(input); });
    EXPECT_EQ(out.find("bestmove"), std::string::npos) << out;
  }
}

TEST_F(UciTest, ABookFileThatCannotBeReadIsReportedAndNotPlayed) {
  // The option name itself contains a blank, so the name has to be read up to the word "value".
  std::string out =
      session("setoption name Book File value /nonexistent/book.glw\nposition startpos\ngo depth 1\nquit\n");
  EXPECT_NE(out.find("info string Book file /nonexistent/book.glw not found.\n"), std::string::npos) << out;
  EXPECT_NE(out.find("info depth 1 "), std::string::npos) << out;  // searched, not from a book
  EXPECT_TRUE(legal_best_move(out)) << out;
}

// Driven line by line, with no input to watch, go infinite still answers.
TEST_F(UciTest, LinesRunOnTheirOwn) {
  UciSession s;
  std::string out = capture_stdout([&] {
    uci_line(s, "position startpos moves e2e4");
    uci_line(s, "go infinite");
  });
  EXPECT_TRUE(legal_best_move(out)) << out;
}

TEST_F(UciTest, AbsurdLinesLeaveASoundEngine) {
  std::string moves = "position startpos moves";
  // 6000 plies of knight moves that restore the starting position every four, to strain the game
  // history; the search after them still has moves to find.
  for (int i = 0; i < 3000; ++i) moves += i % 2 == 0 ? " g1f3 g8f6" : " f3g1 f6g8";
  const char* lines[] = {
      "go wtime -1 btime 99999999999999 winc -99999999999 binc 99999999999 movestogo -2147483648 depth 1",
      "go movetime 0 nodes -1",
      "go depth 99999999999 nodes 10",
      "go nodes 0",
      "position fen 4k3/8/8/8/8/8/8/4K3 w KQkq e3 99999999999 -99999999999 moves e1e2",
      "position fen \x01\x02\x03 moves",
      "position startpos moves e2e4 moves e7e5",
      "setoption name Hash value -99999999999",
      "setoption name",
      "setoption value 3",
  };
  std::string text = moves + "\ngo depth 1\n";
  for (const char* l : lines) text += std::string(l) + "\n";
  text += "quit\n";
  std::string out = session(text);
  size_t answers = 0;
  for (size_t at = out.find("bestmove "); at != std::string::npos; at = out.find("bestmove ", at + 1))
    ++answers;
  // One answer for "go depth 1" behind the long game and one for each of the four go lines in the
  // table.
  EXPECT_EQ(answers, 5u) << out;
  // Each of those searches starts from a position with legal moves, so a null answer would mean
  // that a limit cut the search off before it had a move.
  EXPECT_EQ(out.find("bestmove 0000"), std::string::npos) << out;
  EXPECT_EQ(board::position.position_key, board::compute_key());
}

// An endless search that runs out of moves to search still waits for stop, and
// the lines that came before stop are carried out after the answer, once.
TEST_F(UciTest, InfiniteSearchWaitsForStopWithoutRereadingHeldLines) {
  std::string out = session(
      "position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1\ngo infinite\nposition startpos\nisready\nstop\n"
      "go depth 1\nquit\n");
  std::vector<std::string> lines = lines_of(out);
  // Index of the first line with the given prefix, or -1 when there is none.
  auto at = [&](const std::string& prefix) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (starts(lines[i], prefix)) return static_cast<int>(i);
    return -1;
  };
  ASSERT_GE(at("bestmove 0000"), 0) << out;
  EXPECT_LT(at("readyok"), at("bestmove 0000")) << out;
  EXPECT_TRUE(legal_best_move(out)) << "the held position was set up after the answer:\n" << out;
  // The first and the last bestmove differ, so there are two answers: the null move for the
  // stalemate and the one for the go that followed stop.
  EXPECT_NE(out.rfind("bestmove "), out.find("bestmove ")) << out;
}
