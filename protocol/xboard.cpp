// xboard protocol loop: the engine's turn when it plays the side to move, else one
// command line. While it thinks it watches its input: ?, ping and quit are
// answered at once, everything else waits for the move, in order.
//
//   command                 effect
//   xboard, ics             nothing
//   protover                the feature lines, ending in done=1
//   told TEXT               relays TEXT as a kibitz, then offers a draw
//   new                     new game, engine plays Black, no depth limit
//   quit                    leaves the loop
//   force                   engine plays neither side
//   white, black            that side to move, engine plays the other
//   playother               engine plays the side not to move
//   go                      engine plays the side to move
//   st, sd, time, level     time control (see timecontrol.h)
//   ping N                  pong N
//   setboard FEN            the position, when it is sound
//   usermove MOVE, MOVE     the opponent's move
//   ?                       during a search: move now
//   analyze, exit, .        analysis: thinking lines until exit
//   memory N                table of N megabytes
//   hint                    searches and names the move it would play
//   undo, remove            take back one or two moves
//   otim, post, nopost, accepted, rejected, random, hard, easy, computer,
//   name, rating, result, draw, cores, egtpath, option, variant, bk, nps
//                           nothing (result also stops the engine playing)
//   anything else           an error line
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
#include "protocol/setup.h"
#include "protocol/timecontrol.h"
#include "search/report.h"
#include "search/tt.h"
#include "search/turn.h"

namespace protocol {

using namespace board;

namespace {

using Line = std::string_view;

// The decimal number after the command word, saturating; false when there is none.
bool number_after(Line line, Line word, int& value) {
  size_t pos = static_cast<size_t>(word.data() - line.data()) + word.size();
  return platform::read_decimal(line, pos, value);
}

// Seconds as "%d", "%d:%d" (minutes and seconds) or with a decimal fraction.
bool seconds_field(std::string_view text, size_t& pos, int& ms) {
  int whole = 0;
  if (!platform::read_decimal(text, pos, whole)) return false;
  long long value = static_cast<long long>(whole) * 1000;
  if (pos < text.size() && text[pos] == ':') {
    int seconds = 0;
    ++pos;
    if (platform::read_decimal(text, pos, seconds))
      value = value * 60 + static_cast<long long>(seconds) * 1000;
  } else if (pos < text.size() && text[pos] == '.') {
    long long scale = 100;
    for (++pos; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, scale /= 10)
      value += (text[pos] - '0') * scale;
  }
  ms = platform::saturate(value);
  return true;
}

void print_line(const char* text) {
  std::printf("%s\n", text);
  std::fflush(stdout);
}

void error_line(Line word) {
  std::printf("Error (unknown command): %.*s\n", static_cast<int>(word.size()), word.data());
  std::fflush(stdout);
}

void start_new_game() {
  new_game();
  search::tt_clear();
}

// Prints the result line; the board is then reset for the next game.
void end_game(GameResult result, XboardSession& session) {
  print_line(result_text(result));
  start_new_game();
  session.engine_colour = NO_COLOUR;
}

// Thinking lines as the protocol has them; what is not a protocol line goes out
// as a comment, which interfaces show or ignore.
class XboardReport : public search::ThinkingReport {
 public:
  void book_probed(const book::BookChoice& choice, uint32_t) override {
    if (choice.count > 0) {
      std::printf("# ");
      search::print_book_choice(choice);
      std::fflush(stdout);
    }
  }
};

// --- Input while the engine thinks.

XboardSession* thinking_session = nullptr;

// Ends the search for quit and ?; in analysis, for any command that changes what
// is analysed. Lines that wait are held, so a ping behind them waits too.
bool xboard_interrupt() {
  XboardSession& s = *thinking_session;
  std::string line;
  bool stop = false;
  while (s.input->poll(line)) {
    Line word = first_word(line);
    if (word == "quit") {
      s.quit = true;
      return true;
    }
    if (word == "?" && !s.analyzing) {
      stop = true;
    } else if (word == "." || (word == "?" && s.analyzing)) {
      // a request for a status line, which is optional
    } else if (word == "ping" && !s.input->holding()) {
      xboard_line(s, line);
    } else if (!word.empty()) {
      s.input->hold(line);
      if (s.analyzing) stop = true;
    }
  }
  // Analysis ends with its input; a move search ends by itself.
  if (s.analyzing && s.input->ended()) {
    s.quit = true;
    return true;
  }
  return stop;
}

search::SearchLimits watched(search::SearchLimits limits, XboardSession& session) {
  if (session.input != nullptr) {
    limits.interrupt = xboard_interrupt;
    thinking_session = &session;
  }
  return limits;
}

void engine_turn(XboardSession& session) {
  // Lines sent before the engine began to think are carried out after its move.
  if (session.input != nullptr) session.input->hold_arrived();
  XboardReport report;
  search::TurnOutcome turn = search::play_turn(watched(xboard_limits(session), session), report);
  if (session.quit) return;
  if (turn.before != GameResult::None) {
    // Back to reading input: the engine does not open the fresh game unasked.
    end_game(turn.before, session);
    return;
  }
  if (turn.move == 0) {
    print_line("(no legal moves)");
    session.engine_colour = NO_COLOUR;
    return;
  }
  std::printf("move %s\n", move_to_text(turn.move));
  std::fflush(stdout);
  if (turn.after != GameResult::None) end_game(turn.after, session);
}

void analyse(XboardSession& session) {
  search::SearchLimits limits;
  limits.depth = UNLIMITED_DEPTH;
  limits.use_book = false;
  search::ThinkingReport report;
  search::choose_move(watched(limits, session), report);
  session.analysis_stale = false;
}

// --- Commands.

using Handler = void (*)(Line, Line, XboardSession&);

void nothing(Line, Line, XboardSession&) {}

void protover(Line, Line, XboardSession&) {
  std::printf("feature myname=\"Glimmerdrake v%s\"\n", config::VERSION);
  std::printf("feature ics=1\n");
  std::printf(
      "feature ping=1 setboard=1 usermove=1 playother=1 analyze=1 memory=1 colors=0 sigint=0 "
      "draw=0 nps=0 done=1\n");
  std::fflush(stdout);
}

void told(Line line, Line, XboardSession&) {
  Line text = line.substr(line.size() < 5 ? line.size() : 5);
  std::printf("tellics kibitz %.*s\n", static_cast<int>(text.size()), text.data());
  std::printf("tellics draw\n");
  std::fflush(stdout);
}

void new_command(Line, Line, XboardSession& session) {
  start_new_game();
  session.engine_colour = BLACK;
  session.clock.depth = 0;
  print_line("tellics say Thanks for playing me!");
}

void quit(Line, Line, XboardSession& session) { session.quit = true; }

void force(Line, Line, XboardSession& session) { session.engine_colour = NO_COLOUR; }

void white(Line, Line, XboardSession& session) {
  set_side_to_move(WHITE);
  session.engine_colour = BLACK;
}

void black(Line, Line, XboardSession& session) {
  set_side_to_move(BLACK);
  session.engine_colour = WHITE;
}

void playother(Line, Line, XboardSession& session) { session.engine_colour = position.other_side; }

void go(Line, Line, XboardSession& session) { session.engine_colour = position.side_to_move; }

// A command without its number changes nothing.
void st(Line line, Line word, XboardSession& session) {
  int ms = 0;
  size_t pos = static_cast<size_t>(word.data() - line.data()) + word.size();
  if (!seconds_field(line, pos, ms)) return;
  session.clock.mode = XboardClock::Mode::MoveTime;
  session.clock.move_time_ms = ms;
}

void sd(Line line, Line word, XboardSession& session) {
  int depth = 0;
  if (number_after(line, word, depth)) session.clock.depth = sound_depth(depth);
}

// Under st the interface still reports the clock; the move time rules.
void time_command(Line line, Line word, XboardSession& session) {
  int centiseconds = 0;
  if (!number_after(line, word, centiseconds)) return;
  session.clock.remaining_ms = platform::saturate(static_cast<long long>(centiseconds) * 10);
  if (session.clock.mode == XboardClock::Mode::Depth) session.clock.mode = XboardClock::Mode::Clock;
}

void level(Line line, Line word, XboardSession& session) {
  size_t pos = static_cast<size_t>(word.data() - line.data()) + word.size();
  int moves = 0, base = 0, increment = 0;
  if (!platform::read_decimal(line, pos, moves) || !seconds_field(line, pos, base)) return;
  // The base is minutes, or minutes:seconds; the field was read as seconds or
  // as minutes:seconds, so a plain number is scaled up here.
  bool minutes_and_seconds = line.substr(0, pos).find(':') != std::string_view::npos;
  long long base_ms = minutes_and_seconds ? base : static_cast<long long>(base) * 60;
  seconds_field(line, pos, increment);
  XboardClock& c = session.clock;
  c.mode = XboardClock::Mode::Clock;
  c.moves_per_session = moves > 0 ? moves : 0;
  c.base_ms = platform::saturate(base_ms);
  c.increment_ms = increment > 0 ? increment : 0;
  c.remaining_ms = c.base_ms;
}

void ping(Line line, Line word, XboardSession&) {
  Line rest = after_word(line, word);
  Line n = first_word(rest);
  std::printf("pong %.*s\n", static_cast<int>(n.size()), n.data());
  std::fflush(stdout);
}

void setboard(Line line, Line word, XboardSession& session) {
  if (!set_sound_position(after_word(line, word))) {
    print_line("tellusererror Illegal position");
    return;
  }
  session.analysis_stale = true;
}

// The hint is searched like a console move, to the depth set by sd; the clock
// is the engine's own time, not to be spent on the opponent's move.
void hint(Line, Line, XboardSession& session) {
  search::ConsoleReport report;
  int depth = session.clock.depth != 0 ? session.clock.depth : DEFAULT_DEPTH;
  Move m = search::choose_move(depth_limits(depth), report).move;
  if (m != 0) {
    std::printf("Hint: %s\n", move_to_text(m));
    std::fflush(stdout);
  }
}

void undo(Line, Line, XboardSession&) {
  if (position.history_count != 0) unmake_move();
}

void remove(Line, Line, XboardSession&) {
  if (position.history_count >= 2) {
    unmake_move();
    unmake_move();
  }
}

void analyze(Line, Line, XboardSession& session) {
  session.analyzing = true;
  session.analysis_stale = true;
  session.engine_colour = NO_COLOUR;
}

void exit_command(Line, Line, XboardSession& session) { session.analyzing = false; }

void memory(Line line, Line word, XboardSession&) {
  int megabytes = 0;
  if (!number_after(line, word, megabytes) || megabytes == search::tt_megabytes) return;
  if (search::tt_resize(megabytes)) std::printf("# Transposition table of %d MB\n", megabytes);
  else std::printf("# No transposition table of %d MB: keeping %d MB\n", megabytes, search::tt_megabytes);
  std::fflush(stdout);
}

// A move in co-ordinate text; the text is the line from the move on, whose first
// four characters name the squares and whose fifth chooses a promotion. A word
// that is no move and does not look like one is an unknown command.
void opponent_move(Line text, Line word, XboardSession& session, bool surely_move) {
  Move m = find_coordinate_move(text);
  if (m == 0 && !surely_move && !is_coordinate_text(word)) {
    error_line(word);
    return;
  }
  if (m == 0 || make_move(m) == 0) {
    std::printf("Illegal move: %.*s\n", static_cast<int>(word.size()), word.data());
    std::fflush(stdout);
    return;
  }
  GameResult result = game_result();
  if (result != GameResult::None) end_game(result, session);
}

void usermove(Line line, Line word, XboardSession& session) {
  Line rest = after_word(line, word);
  Line move = first_word(rest);
  opponent_move(rest.substr(static_cast<size_t>(move.data() - rest.data())), move, session, true);
}

void result(Line, Line, XboardSession& session) { session.engine_colour = NO_COLOUR; }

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
    {"st", st},
    {"sd", sd},
    {"time", time_command},
    {"otim", nothing},
    {"go", go},
    {"hint", hint},
    {"undo", undo},
    {"remove", remove},
    {"post", nothing},
    {"nopost", nothing},
    {"ping", ping},
    {"setboard", setboard},
    {"usermove", usermove},
    {"level", level},
    {"playother", playother},
    {"analyze", analyze},
    {"exit", exit_command},
    {"memory", memory},
    {"result", result},
    {"?", nothing},
    {".", nothing},
    {"accepted", nothing},
    {"rejected", nothing},
    {"random", nothing},
    {"hard", nothing},
    {"easy", nothing},
    {"computer", nothing},
    {"name", nothing},
    {"rating", nothing},
    {"draw", nothing},
    {"cores", nothing},
    {"egtpath", nothing},
    {"option", nothing},
    {"variant", nothing},
    {"bk", nothing},
    {"nps", nothing},
};

}  // namespace

XboardSession xboard_start() {
  start_new_game();
  XboardSession session;
  session.engine_colour = BLACK;
  return session;
}

void xboard_line(XboardSession& session, std::string_view line) {
  Line word = first_word(line);
  if (word.empty()) return;
  HashKey key = position.position_key;
  int plies = position.history_count;
  bool handled = false;
  for (const Command& c : Commands) {
    if (word != c.name) continue;
    c.run(line, word, session);
    handled = true;
    break;
  }
  if (!handled) opponent_move(line, word, session, false);
  // Analysis starts again on a changed position, not on every status request.
  if (position.position_key != key || position.history_count != plies) session.analysis_stale = true;
}

search::SearchLimits xboard_limits(const XboardSession& session) {
  const XboardClock& c = session.clock;
  search::SearchLimits limits;
  switch (c.mode) {
    case XboardClock::Mode::Depth: return depth_limits(c.depth != 0 ? c.depth : DEFAULT_DEPTH);
    case XboardClock::Mode::MoveTime: limits = move_time_limits(c.move_time_ms); break;
    case XboardClock::Mode::Clock: {
      int played = position.history_count / 2;
      int to_go = c.moves_per_session > 0 ? c.moves_per_session - played % c.moves_per_session : 0;
      limits = clock_limits({c.remaining_ms, c.increment_ms, to_go}, played);
      break;
    }
  }
  if (c.depth != 0) limits.depth = c.depth;
  return limits;
}

void xboard_loop(ByteSource& source) {
  CommandInput input(source, LINE_LIMIT);
  XboardSession session = xboard_start();
  session.input = &input;
  std::signal(SIGINT, SIG_IGN);
  std::printf("\n");
  std::string line;
  line.reserve(LINE_LIMIT);
  while (!session.quit) {
    if (session.engine_colour == position.side_to_move) {
      engine_turn(session);
      continue;
    }
    if (session.analyzing && session.analysis_stale && !input.pending()) {
      analyse(session);
      continue;
    }
    // The end of input ends the protocol as quit does.
    if (!input.next(line)) return;
    xboard_line(session, line);
  }
}

void xboard_loop() {
  StandardInput input;
  xboard_loop(input);
}

}  // namespace protocol
