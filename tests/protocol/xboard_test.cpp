// Scripted xboard sessions: the loop reads from memory and its whole output is checked.
#include "protocol/xboard.h"

#include <string>
#include <vector>

#include "board/gameend.h"
#include "board/position.h"
#include "board/zobrist.h"
#include "protocol/setup.h"
#include "protocol/timecontrol.h"
#include "search/tt.h"
#include "support/engine_fixture.h"
#include "support/scripted_input.h"

using namespace protocol;
using testing_support::capture_stdout;
using testing_support::lines_of;
using testing_support::starts;

namespace {

// Runs scripted sessions through xboard_loop and compares the output with the replies expected,
// then looks at the global board and table that the session left behind. session() covers input
// that is complete from the start, while ScriptedInput delivers lines during a search. The clock
// commands are tested without the loop, by passing lines to xboard_line and reading the limits
// that xboard_limits derives from the session. Most scripts begin with force, so that the engine
// makes no move of its own and the output belongs to the command under test.
class XboardTest : public testing_support::ProtocolTest {};

// The input is all there before the loop starts, as in a pipe written at once.
std::string session(const std::string& text) {
  TextInput source(text, text.size());
  std::string out = capture_stdout([&] { xboard_loop(source); });
  return out.substr(out.empty() ? 0 : 1);  // the loop's opening line end
}

// White can castle short at once, which the setboard test relies on, and there is enough play in
// the position to keep a long search busy.
const char* MIDDLEGAME = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";

}  // namespace

TEST_F(XboardTest, ProtoverOffersTheFeaturesItHandlesAndEndsWithDone) {
  std::vector<std::string> lines = lines_of(session("xboard\nprotover 2\nquit\n"));
  // The name, the ics feature and one line with all the others; the assertion also guards the
  // indexes below.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "feature myname=\"Glimmerdrake v5.00\"");
  EXPECT_EQ(lines[1], "feature ics=1");
  // The blanks on both sides make sure that a whole feature is matched and not the tail of a
  // longer name.
  for (const char* f : {"ping=1", "setboard=1", "analyze=1", "memory=1", "usermove=1", "playother=1"})
    EXPECT_NE(lines[2].find(std::string(" ") + f + " "), std::string::npos) << f;
  // done=1 tells the interface that no more features follow, so it has to come last.
  EXPECT_TRUE(lines[2].ends_with(" done=1")) << lines[2];
}

TEST_F(XboardTest, StandardCommandsWithNothingToDoAreSilent) {
  const char* commands[] = {"accepted ping",
                            "rejected sigint",
                            "random",
                            "hard",
                            "easy",
                            "computer",
                            "name fairymax",
                            "rating 2000 1800",
                            "result 1-0 {White mates}",
                            "level 40 5 0",
                            "level 0 2:30 12",
                            "time 30000",
                            "otim 30000",
                            "post",
                            "nopost",
                            "draw",
                            "cores 2",
                            "egtpath syzygy /x",
                            "option Foo=1",
                            "variant normal",
                            "bk",
                            "nps 1000",
                            "?",
                            ".",
                            "exit",
                            "ics -",
                            "xboard",
                            "st 5",
                            "sd 3",
                            "force",
                            "white",
                            "black",
                            "playother"};
  // Each command gets a session of its own, so a reply can be traced to it. The force in front
  // keeps commands that deal with sides, such as playother, from setting off a move.
  for (const char* c : commands) EXPECT_EQ(session(std::string("force\n") + c + "\nquit\n"), "") << c;
}

TEST_F(XboardTest, PingIsAnsweredInOrder) {
  // The argument is sent back as text, not as a number: 123456789012 would not fit in 32 bits, and
  // an empty argument still leaves the blank after pong.
  EXPECT_EQ(session("ping 7\nping\nping 123456789012\nquit\n"), "pong 7\npong \npong 123456789012\n");
}

TEST_F(XboardTest, MovesThatAreNotLegalAreNamedAndUnknownWordsAreErrors) {
  // A bare word counts as a move only if it looks like lower-case coordinates, so E2E4 is an
  // unknown command, whereas whatever follows usermove is taken as a move and named in the reply.
  // In the last case the pawn has already left e2 when e2e4 comes again.
  struct Case {
    const char* input;
    const char* output;
  } cases[] = {
      {"force\ne2e5\n", "Illegal move: e2e5\n"},
      {"force\nusermove e2e5\n", "Illegal move: e2e5\n"},
      {"force\nusermove\n", "Illegal move: \n"},
      {"force\nusermove Nf3\n", "Illegal move: Nf3\n"},
      {"force\ne1g1\n", "Illegal move: e1g1\n"},
      {"force\nfoo bar\n", "Error (unknown command): foo\n"},
      {"force\nE2E4\n", "Error (unknown command): E2E4\n"},
      {"force\nusermove e2e4\nusermove e7e5\ne2e4\n", "Illegal move: e2e4\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(session(std::string(c.input) + "quit\n"), c.output) << c.input;
}

TEST_F(XboardTest, AUsermoveIsAnsweredWithAMove) {
  std::vector<std::string> lines = lines_of(session("new\nsd 2\nusermove e2e4\nquit\n"));
  ASSERT_FALSE(lines.empty());
  // Thinking lines may come first, so only the last line is checked for the move.
  EXPECT_TRUE(starts(lines.back(), "move ")) << lines.back();
  // The user's move and the engine's reply are both on the board.
  EXPECT_EQ(board::position.history_count, 2);
}

TEST_F(XboardTest, SetboardTakesSoundPositionsAndKeepsTheGameOtherwise) {
  const char* unsound[] = {
      "8/8/8/8/8/8/8/8 w - - 0 1",                                  // no kings
      "4k3/8/8/8/8/8/8/4KK2 w - - 0 1",                             // two white kings
      "4k3/8/8/8/8/8/8/8 w - - 0 1",                                // no white king
      "P3k3/8/8/8/8/8/8/4K3 w - - 0 1",                             // a pawn on the last rank
      "4k3/8/8/8/8/8/8/4K2p b - - 0 1",                             // a pawn on the first rank
      "4k3/8/8/8/8/8/8/4R1K1 w - - 0 1",                            // the side not to move is in check
      "4k3/8/8/8/8/3n4/8/4K3 b - - 0 1",                            // the same, with a knight
      "4k3/8/8/8/8/8/8/4K3 x - - 0 1",                              // no side to move
      "4k3/8/8/8/8/8/8/4K3",                                        // no side at all
      "4k3/8/8/8/8/8/8/4K3/8 w - - 0 1",                            // nine ranks
      "4k4/8/8/8/8/8/8/4K3 w - - 0 1",                              // nine files
      "4k3/8/8/8/8/8/8/4K2 w - - 0 1",                              // seven files
      "4k3/8/8/8/8/8/8/4X3 w - - 0 1",                              // no such piece
      "",                                                           // nothing
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w KQkq - 0 1",  // a slash too many
  };
  // A reference run: the key after e2e4 alone is what every refused setboard below must leave in
  // place.
  session("force\ne2e4\nquit\n");
  board::HashKey key = board::position.position_key;
  for (const char* fen : unsound) {
    // The whole output is compared, so the refusal is the only reply, and e2e4 before it was
    // accepted silently.
    EXPECT_EQ(session(std::string("force\ne2e4\nsetboard ") + fen + "\nquit\n"),
              "tellusererror Illegal position\n")
        << fen;
    EXPECT_EQ(board::position.position_key, key) << fen;
    // The history is kept as well as the pieces: a refused position must not reset the game to ply
    // 0.
    EXPECT_EQ(board::position.history_count, 1) << fen;
  }
  // Castling is accepted only if the castling rights were read from the FEN along with the pieces.
  EXPECT_EQ(session(std::string("force\nsetboard ") + MIDDLEGAME + "\nusermove e1g1\nquit\n"), "");
  // Square 6 is g1, where castling short puts the king.
  EXPECT_EQ(board::position.board[6].piece, board::KING);
}

TEST_F(XboardTest, SetboardDropsRightsAndSquaresThatThePiecesDoNotBackUp) {
  // No rook on h1 and no pawn behind e6: castling short and e.p. would move pieces that are not there.
  ASSERT_TRUE(set_sound_position("4k3/8/8/4P3/8/8/8/R3K3 w KQ e6 0 1"));
  // The rook on a1 backs the long right, so that one alone survives.
  EXPECT_EQ(board::position.castle_rights, board::CASTLE_WHITE_LONG);
  EXPECT_EQ(board::position.ep_square, board::NO_SQUARE);
  ASSERT_TRUE(set_sound_position("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1"));
  // Here a black pawn on d5 stands behind the square, so it is kept: d6 is 5 * 8 + 3 = 43.
  EXPECT_EQ(board::position.ep_square, 43);
}

TEST_F(XboardTest, MemorySizesTheTableAndKeepsItWhenTheSizeCannotBeHad) {
  EXPECT_EQ(session("memory 2\nquit\n"), "# Transposition table of 2 MB\n");
  EXPECT_EQ(search::tt_megabytes, 2);
  // Zero, negative and unobtainable sizes are treated alike: the reply repeats the number asked
  // for, and the 2 MB table from the session before stays.
  EXPECT_EQ(session("memory 0\nmemory -5\nmemory 2000000000\nquit\n"),
            "# No transposition table of 0 MB: keeping 2 MB\n"
            "# No transposition table of -5 MB: keeping 2 MB\n"
            "# No transposition table of 2000000000 MB: keeping 2 MB\n");
  EXPECT_EQ(search::tt_megabytes, 2);
}

TEST_F(XboardTest, DepthZeroOrBelowIsTakenAsOne) {
  for (const char* depth : {"0", "-3"}) {
    // sd has to come after new, because a new game drops the depth limit. go makes the engine
    // think in spite of force.
    std::vector<std::string> lines =
        lines_of(session(std::string("new\nforce\nsd ") + depth + "\ngo\nquit\n"));
    ASSERT_EQ(lines.size(), 3u) << depth;  // greeting, one iteration, the move
    EXPECT_TRUE(starts(lines[1], "1 ")) << lines[1];
    EXPECT_TRUE(starts(lines[2], "move ")) << lines[2];
  }
}

TEST_F(XboardTest, AnalysisPrintsThinkingLinesUntilItsInputEnds) {
  // There is no quit or exit here: the end of the input alone has to end the analysis, or the test
  // would hang.
  std::string out = session("setboard 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1\nanalyze\n");
  std::vector<std::string> lines = lines_of(out);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(starts(lines[0], "1 ")) << out;
  EXPECT_NE(out.find("a1a8"), std::string::npos) << out;
  // Analysis shows its lines but plays nothing, even with a mate found.
  EXPECT_EQ(out.find("move "), std::string::npos) << out;
}

TEST_F(XboardTest, TheTimeCommandsSetTheClock) {
  XboardSession s = xboard_start();
  // Until a time or depth command arrives, a fixed default depth is the limit.
  EXPECT_EQ(xboard_limits(s).depth, DEFAULT_DEPTH);
  // st takes seconds, so 2 becomes 2000 ms.
  xboard_line(s, "st 2");
  EXPECT_EQ(xboard_limits(s).hard_ms, move_time_limits(2000).hard_ms);
  xboard_line(s, "time 100");  // XBoard reports the clock under st too: st still rules
  EXPECT_EQ(xboard_limits(s).hard_ms, move_time_limits(2000).hard_ms);
  // 40 moves in 1 minute without increment. level replaces the fixed move time, so the limits now
  // come from the clock.
  xboard_line(s, "level 40 1 0");
  EXPECT_EQ(s.clock.base_ms, 60000);
  EXPECT_EQ(xboard_limits(s).hard_ms, clock_limits({60000, 0, 40}, 0).hard_ms);
  // time counts in hundredths of a second: 3000 is 30000 ms. The 40 moves to go from level still
  // apply.
  xboard_line(s, "time 3000");
  EXPECT_EQ(xboard_limits(s).soft_ms, clock_limits({30000, 0, 40}, 0).soft_ms);
  // Minutes and seconds: 2 * 60 + 30 = 150 s, with 12 s added per move.
  xboard_line(s, "level 0 2:30 12");
  EXPECT_EQ(s.clock.base_ms, 150000);
  EXPECT_EQ(s.clock.increment_ms, 12000);
  // Once a clock is running, the default depth no longer caps the search.
  EXPECT_EQ(xboard_limits(s).depth, UNLIMITED_DEPTH);
  xboard_line(s, "sd 4");
  EXPECT_EQ(xboard_limits(s).depth, 4);
  capture_stdout([&] { xboard_line(s, "new"); });  // a new game has no depth limit
  EXPECT_EQ(xboard_limits(s).depth, UNLIMITED_DEPTH);
  // Fractions of a second count: 0.5 is 500 ms.
  xboard_line(s, "st 0.5");
  EXPECT_EQ(s.clock.move_time_ms, 500);
}

// Lines typed while the engine thinks: ? and quit end the search, ping is
// answered at once, anything else waits for the move.
TEST_F(XboardTest, InputDuringTheSearchIsAnsweredOrHeld) {
  // st 1000 allows 1000 seconds, so in these scripts the input ends the search and not the clock.
  std::string start = std::string("force\nsetboard ") + MIDDLEGAME + "\nst 1000\ngo\n";
  {
    testing_support::ScriptedInput input({start, "ping 5\nforce\nping 6\n", "?\n", "quit\n"}, 3);
    std::string out = capture_stdout([&] { xboard_loop(input); });
    // ping 5 comes first and is answered during the search. ping 6 stands behind force, which is
    // held, so it waits too and its pong follows the move; answering it earlier would tell the
    // interface that force had been carried out.
    size_t pong5 = out.find("pong 5"), move = out.find("move "), pong6 = out.find("pong 6");
    ASSERT_NE(move, std::string::npos) << out;
    EXPECT_LT(pong5, move) << out;
    EXPECT_NE(pong6, std::string::npos) << out;
    EXPECT_GT(pong6, move) << out;
    EXPECT_EQ(board::position.history_count, 4);  // force held: the engine did not go on playing
  }
  {
    testing_support::ScriptedInput input({start, "quit\n"}, 3);
    std::string out = capture_stdout([&] { xboard_loop(input); });
    // quit ends the search without a move being announced, unlike ?, which asks for the move found
    // so far.
    EXPECT_EQ(out.find("move "), std::string::npos) << out;
  }
}

// Lines no interface should send: absurd numbers, broken set-ups, stray bytes.
// The engine answers each as it can and stays sound.
TEST_F(XboardTest, AbsurdLinesLeaveASoundEngine) {
  // Every line opens with a known command and only its arguments are broken: numbers too large for
  // an int, negative times, missing parts, too many ranks and bytes that are not text.
  const char* lines[] = {
      "level 99999999999 99999999999:99999999999 99999999999.9999",
      "level -5 -3:-7 -1",
      "level 40",
      "level 40 0:",
      "st 99999999999",
      "st -2147483648",
      "st 1.99999999999999",
      "time -2147483648",
      "time 99999999999999",
      "sd 2147483647",
      "sd -2147483648",
      "setboard 8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8/8 w",
      "setboard 99999999999k/8/8/8/8/8/8/K7 w - - 0 1",
      "setboard 4k3/8/8/8/8/8/8/4K3 w KQkq z9 -99999999999 99999999999",
      "usermove a1a1q",
      "usermove \xff\xfe\xfd\xfc",
      "ping \x01\x02",
      "memory 99999999999",
  };
  std::string text = "force\n";
  for (const char* l : lines) text += std::string(l) + "\n";
  text += "sd 1\nnew\nforce\ngo\nquit\n";
  std::string out = session(text);
  EXPECT_NE(out.find("move "), std::string::npos) << out;
  // Refusals such as "Illegal move" or "tellusererror" are fine here. "Error" with a capital opens
  // the unknown-command reply, which none of these lines should get.
  EXPECT_EQ(out.find("Error"), std::string::npos) << out;
  EXPECT_EQ(board::position.position_key, board::compute_key());
}
