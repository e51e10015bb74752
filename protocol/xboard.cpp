// xboard protocol loop: the engine's turn when it plays the side to move, else one command line.
//
//   command            effect
//   xboard, ics        nothing
//   protover           the two feature lines
//   told TEXT          relays TEXT as a kibitz, then offers a draw
//   new                new game, engine plays Black
//   quit               leaves the loop
//   force              engine plays neither side
//   white, black       that side to move, engine plays the other
//   st N, sd N, time N time control (see timecontrol.h)
//   otim, post, nopost nothing
//   go                 engine plays the side to move
//   hint               searches and names the move it would play
//   undo, remove       take back one or two moves
//   anything else      a move in co-ordinate text, or an error line
#include "protocol/xboard.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>

#include "board/coord.h"
#include "board/gameend.h"
#include "board/makemove.h"
#include "board/position.h"
#include "config/version.h"
#include "platform/text.h"
#include "protocol/timecontrol.h"
#include "search/report.h"
#include "search/tt.h"
#include "search/turn.h"

namespace protocol {

using namespace board;
using platform::is_space;

namespace {

enum class Next { Continue, Quit };

struct Session {
  int engine_colour = BLACK;
};

// One line of input: at most LINE_LIMIT - 1 characters and its line end; the
// rest of a longer line is read and dropped so it cannot pose as a command.
// False at the end of input with nothing read.
bool read_line(std::string& line) {
  line.clear();
  int c = std::getchar();
  if (c == EOF) return false;
  for (; c != EOF && c != '\n'; c = std::getchar())
    if (line.size() < LINE_LIMIT - 1) line.push_back(static_cast<char>(c));
  if (c == '\n') line.push_back('\n');
  return true;
}

std::string_view first_word(std::string_view line) {
  size_t begin = 0;
  while (begin < line.size() && is_space(static_cast<unsigned char>(line[begin]))) ++begin;
  size_t end = begin;
  while (end < line.size() && !is_space(static_cast<unsigned char>(line[end]))) ++end;
  return line.substr(begin, end - begin);
}

// The decimal number after the command word, as "%d" reads it but saturating
// instead of overflowing; false when there is none.
bool number_after(std::string_view line, std::string_view word, int& value) {
  size_t pos = static_cast<size_t>(word.data() - line.data()) + word.size();
  return platform::read_decimal(line, pos, value);
}

void error_line(std::string_view word) {
  std::printf("Error (unknown command): %.*s\n", static_cast<int>(word.size()), word.data());
  std::fflush(stdout);
}

void start_new_game() {
  new_game();
  search::tt_clear();
}

// Prints the result line; the board is then reset for the next game.
void end_game(GameResult result, Session& session) {
  std::printf("%s\n", result_text(result));
  std::fflush(stdout);
  start_new_game();
  session.engine_colour = NO_COLOUR;
}

void engine_turn(Session& session) {
  search::ThinkingReport report;
  search::TurnOutcome turn = search::play_turn(move_limits(), report);
  if (turn.before != GameResult::None) {
    // Back to reading input: the engine does not open the fresh game unasked.
    end_game(turn.before, session);
    return;
  }
  if (turn.move == 0) {
    std::printf("(no legal moves)\n");
    std::fflush(stdout);
    session.engine_colour = NO_COLOUR;
    return;
  }
  std::printf("move %s\n", move_to_text(turn.move));
  std::fflush(stdout);
  if (turn.after != GameResult::None) end_game(turn.after, session);
}

struct Line {
  std::string_view text, word;
};

using Handler = Next (*)(const Line&, Session&);

Next nothing(const Line&, Session&) { return Next::Continue; }

Next protover(const Line&, Session&) {
  std::printf("feature myname=\"Glimmerdrake v%s\"\n", config::VERSION);
  std::printf("feature ics=1\n");
  std::fflush(stdout);
  return Next::Continue;
}

Next told(const Line& line, Session&) {
  std::string_view text = line.text.substr(line.text.size() < 5 ? line.text.size() : 5);
  std::printf("tellics kibitz %.*s\n", static_cast<int>(text.size()), text.data());
  std::printf("tellics draw\n");
  std::fflush(stdout);
  return Next::Continue;
}

Next new_command(const Line&, Session& session) {
  start_new_game();
  session.engine_colour = BLACK;
  std::printf("tellics say Thanks for playing me!\n");
  std::fflush(stdout);
  return Next::Continue;
}

Next quit(const Line&, Session&) { return Next::Quit; }

Next force(const Line&, Session& session) {
  session.engine_colour = NO_COLOUR;
  return Next::Continue;
}

Next white(const Line&, Session& session) {
  set_side_to_move(WHITE);
  session.engine_colour = BLACK;
  return Next::Continue;
}

Next black(const Line&, Session& session) {
  set_side_to_move(BLACK);
  session.engine_colour = WHITE;
  return Next::Continue;
}

// A command without its number changes nothing.
template <void (*Set)(int)>
Next numeric(const Line& line, Session&) {
  int n = 0;
  if (number_after(line.text, line.word, n)) Set(n);
  return Next::Continue;
}

Next go(const Line&, Session& session) {
  session.engine_colour = position.side_to_move;
  return Next::Continue;
}

// The hint is searched like a console move, within the protocol's limits.
Next hint(const Line&, Session&) {
  search::ConsoleReport report;
  Move m = search::choose_move(move_limits(), report).move;
  if (m != 0) {
    std::printf("Hint: %s\n", move_to_text(m));
    std::fflush(stdout);
  }
  return Next::Continue;
}

Next undo(const Line&, Session&) {
  if (position.history_count != 0) unmake_move();
  return Next::Continue;
}

Next remove(const Line&, Session&) {
  if (position.history_count >= 2) {
    unmake_move();
    unmake_move();
  }
  return Next::Continue;
}

Next entered_move(const Line& line, Session& session) {
  Move m = find_coordinate_move(line.text);
  if (m == 0 || make_move(m) == 0) {
    error_line(line.word);
    return Next::Continue;
  }
  GameResult result = game_result();
  if (result != GameResult::None) end_game(result, session);
  return Next::Continue;
}

struct Command {
  const char* name;
  Handler run;
};

// Tested in this order; a line whose first word is none of these is a move.
constexpr Command Commands[] = {
    {"xboard", nothing},
    {"protover", protover},
    {"told", told},
    {"ics", nothing},
    {"new", new_command},
    {"quit", quit},
    {"force", force},
    {"white", white},
    {"black", black},
    {"st", numeric<set_move_time>},
    {"sd", numeric<set_search_depth>},
    {"time", numeric<set_remaining_time>},
    {"otim", nothing},
    {"go", go},
    {"hint", hint},
    {"undo", undo},
    {"remove", remove},
    {"post", nothing},
    {"nopost", nothing},
};

Next run_line(const std::string& text, Session& session) {
  Line line{text, first_word(text)};
  if (line.word.empty()) return Next::Continue;
  for (const Command& c : Commands)
    if (line.word == c.name) return c.run(line, session);
  return entered_move(line, session);
}

}  // namespace

void xboard_loop() {
  start_new_game();
  Session session;
  std::signal(SIGINT, SIG_IGN);
  std::printf("\n");
  std::string line;
  line.reserve(LINE_LIMIT);
  for (;;) {
    if (session.engine_colour == position.side_to_move) {
      engine_turn(session);
      continue;
    }
    // The end of input ends the protocol as quit does.
    if (!read_line(line)) return;
    if (run_line(line, session) == Next::Quit) return;
  }
}

}  // namespace protocol
