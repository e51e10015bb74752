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
#include "board/makemove.h"
#include "board/position.h"
#include "board/zobrist.h"
#include "console/display.h"
#include "console/gameend.h"
#include "console/startup.h"
#include "platform/text.h"
#include "protocol/timecontrol.h"
#include "search/driver.h"
#include "search/limits.h"
#include "search/search.h"

namespace protocol {

using namespace board;
using platform::is_space;

namespace {

enum class Next { Continue, Quit };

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

// The result line is out before the board is reset for the next game.
void end_finished_game(int& engine_colour) {
  std::fflush(stdout);
  new_game(1);
  engine_colour = NO_COLOUR;
}

// The console never bounds its search by the clock; the protocol always does.
void think(int output_mode) {
  search::search_limits = move_limits();
  search::choose_move(output_mode);
  search::search_limits = search::SearchLimits{};
}

void engine_turn(int& engine_colour) {
  if (console::check_game_end()) {
    // Back to reading input: the engine does not open the fresh game unasked.
    end_finished_game(engine_colour);
    return;
  }
  think(search::OUTPUT_PROTOCOL);
  Move m = search::PvTable[0][0];
  if (m == 0) {
    std::printf("(no legal moves)\n");
    std::fflush(stdout);
    engine_colour = NO_COLOUR;
    return;
  }
  std::printf("move %s\n", console::move_to_text(m));
  std::fflush(stdout);
  make_move(m);
  position.search_ply = 0;
  if (console::check_game_end()) end_finished_game(engine_colour);
}

// The key covers the side to move: without a fresh key the table and the book
// would answer for the position with the other side to move.
void set_side_to_move(int side) {
  position.side_to_move = side;
  position.other_side = side ^ 1;
  position.search_ply = 0;
  position.history_count = 0;
  position.history_floor = 0;
  position.position_key = compute_key();
}

void entered_move(std::string_view line, std::string_view word, int& engine_colour) {
  Move m = find_coordinate_move(line);
  if (m == 0 || make_move(m) == 0) {
    error_line(word);
    return;
  }
  position.search_ply = 0;
  if (console::check_game_end()) end_finished_game(engine_colour);
}

Next run_line(const std::string& line, int& engine_colour) {
  std::string_view word = first_word(line);
  if (word.empty()) return Next::Continue;
  int n = 0;
  if (word == "xboard") {
  } else if (word == "protover") {
    std::printf("feature myname=\"Glimmerdrake v%s\"\n", console::VERSION);
    std::printf("feature ics=1\n");
    std::fflush(stdout);
  } else if (word == "told") {
    std::string_view text = std::string_view(line).substr(line.size() < 5 ? line.size() : 5);
    std::printf("tellics kibitz %.*s\n", static_cast<int>(text.size()), text.data());
    std::printf("tellics draw\n");
    std::fflush(stdout);
  } else if (word == "ics") {
  } else if (word == "new") {
    new_game(1);
    engine_colour = BLACK;
    std::printf("tellics say Thanks for playing me!\n");
    std::fflush(stdout);
  } else if (word == "quit") {
    return Next::Quit;
  } else if (word == "force") {
    engine_colour = NO_COLOUR;
  } else if (word == "white") {
    set_side_to_move(WHITE);
    engine_colour = BLACK;
  } else if (word == "black") {
    set_side_to_move(BLACK);
    engine_colour = WHITE;
  } else if (word == "st") {
    // A command without its number changes nothing.
    if (number_after(line, word, n)) set_move_time(n);
  } else if (word == "sd") {
    if (number_after(line, word, n)) set_search_depth(n);
  } else if (word == "time") {
    if (number_after(line, word, n)) set_remaining_time(n);
  } else if (word == "otim") {
  } else if (word == "go") {
    engine_colour = position.side_to_move;
  } else if (word == "hint") {
    think(search::OUTPUT_CONSOLE);
    if (search::PvTable[0][0] != 0) {
      std::printf("Hint: %s\n", console::move_to_text(search::PvTable[0][0]));
      std::fflush(stdout);
    }
  } else if (word == "undo") {
    if (position.history_count != 0) unmake_move();
    position.search_ply = 0;
  } else if (word == "remove") {
    if (position.history_count >= 2) {
      unmake_move();
      unmake_move();
    }
    position.search_ply = 0;
  } else if (word == "post" || word == "nopost") {
  } else {
    entered_move(line, word, engine_colour);
  }
  return Next::Continue;
}

}  // namespace

void xboard_loop() {
  new_game(1);
  int engine_colour = BLACK;
  std::signal(SIGINT, SIG_IGN);
  std::printf("\n");
  std::string line;
  line.reserve(LINE_LIMIT);
  for (;;) {
    if (engine_colour == position.side_to_move) {
      engine_turn(engine_colour);
      continue;
    }
    // The end of input ends the protocol as quit does.
    if (!read_line(line)) return;
    if (run_line(line, engine_colour) == Next::Quit) return;
  }
}

}  // namespace protocol
