// Console commands, move entry and the computer's turn.
#include "console/loop.h"

#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

#include "board/coord.h"
#include "board/fen.h"
#include "board/gameend.h"
#include "board/gamerecord.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/perft.h"
#include "board/position.h"
#include "board/san.h"
#include "board/zobrist.h"
#include "book/compiler.h"
#include "config/version.h"
#include "console/display.h"
#include "console/help.h"
#include "console/input.h"
#include "eval/evaluate.h"
#include "eval/pawns.h"
#include "platform/files.h"
#include "platform/text.h"
#include "protocol/uci.h"
#include "protocol/xboard.h"
#include "search/driver.h"
#include "search/report.h"
#include "search/tt.h"
#include "search/turn.h"

namespace console {

using namespace board;

int computer_colour = NO_COLOUR;

namespace {

enum class Turn { Continue, Exit };

// What a command handler sees: the word that named it, and whether to go on.
struct Context {
  std::string_view word;
  Turn turn = Turn::Continue;
};

// The depth "on" searches to; "sd" changes it.
int search_depth = 6;

// Deeper counts take hours with this generator; the bound keeps a typo from hanging the prompt.
constexpr int MAX_PERFT_DEPTH = 12;
// Iterative deepening keeps records for this many iterations.
constexpr int MAX_SEARCH_DEPTH = search::MAX_ITERATIONS - 1;

// A cap below both bounds, for callers that must keep every command quick.
int depth_cap = MAX_SEARCH_DEPTH;
int perft_cap = MAX_PERFT_DEPTH;

// The game "pgn" writes: the one in play, or right after a game has ended that
// finished game, until the next move or set-up. Kept here, beside who played which
// side, since the board's history of it is gone with the fresh game.
std::string finished_game;  // PGN text; empty while there is none
bool computer_played[2] = {false, false};

// A set-up begins another game: the finished one is forgotten, nobody has played yet.
void begin_game() {
  finished_game.clear();
  computer_played[WHITE] = computer_played[BLACK] = false;
}

std::string today() {
  std::time_t now = std::time(nullptr);
  char date[16] = "????.??.??";
  if (const std::tm* t = std::localtime(&now)) std::strftime(date, sizeof date, "%Y.%m.%d", t);
  return date;
}

std::string pgn_of_game(GameResult result) {
  PgnTags tags;
  tags.event = "Glimmerdrake console game";
  tags.date = today();
  std::string engine = std::string("Glimmerdrake ") + config::VERSION;
  tags.white = computer_played[WHITE] ? engine : "Player";
  tags.black = computer_played[BLACK] ? engine : "Player";
  return pgn_text(record_game(result), tags);
}

void start_new_game() {
  new_game();
  search::tt_clear();
  begin_game();
}

// A finished game is replaced at once; the computer does not open the new one unasked.
void end_game(GameResult result) {
  std::printf("%s\n", result_text(result));
  std::string finished = pgn_of_game(result);
  start_new_game();
  finished_game = finished;
  computer_colour = NO_COLOUR;
}

void end_game_if_over() {
  GameResult result = game_result();
  if (result != GameResult::None) end_game(result);
}

void computer_turn() {
  search::SearchLimits limits;
  limits.depth = search_depth < depth_cap ? search_depth : depth_cap;
  search::ConsoleReport report;
  search::TurnOutcome turn = search::play_turn(limits, report);
  if (turn.before != GameResult::None) {
    end_game(turn.before);
    return;
  }
  if (turn.move == 0) {
    std::printf("(no legal moves)\n");
    computer_colour = NO_COLOUR;
    return;
  }
  finished_game.clear();
  computer_played[position.other_side] = true;
  std::printf("Computer's move: %s\n", move_to_text(turn.move));
  if (turn.after != GameResult::None) end_game(turn.after);
}

// Co-ordinate text for a typed move; anything else is read as algebraic notation,
// whose parser reports what it cannot resolve and yields text that matches no move.
std::string move_text_of(const std::string& word) {
  if (is_coordinate_text(word)) return word;
  char text[SAN_TEXT_SIZE];
  parse_san(word, text);
  return text;
}

void person_move(const std::string& word) {
  std::string text = word.size() > MAX_WORD ? std::string() : move_text_of(word);
  Move m = find_coordinate_move(text);
  if (m == 0) {
    std::printf("Illegal Move\n");
    return;
  }
  if (make_move(m) == 0) {
    std::printf("That move would leave your king in check!\n");
    return;
  }
  finished_game.clear();
  end_game_if_over();
}

// A name too long to be a word cannot be opened, rather than opening its first part.
std::string file_name_word() {
  std::string name;
  read_word(name);
  return name.size() > MAX_WORD ? std::string() : name;
}

// The ply limit survives between commands, as a failed number read leaves it unchanged.
int book_ply_limit = 0;

void on(Context&) { computer_colour = position.side_to_move; }
void off(Context&) { computer_colour = NO_COLOUR; }
void zobrist(Context&) { std::printf("\nZobrist key: %" PRIu64 "\n", compute_key()); }
void ttstats(Context&) { search::tt_print_stats(); }
void clearstats(Context&) { search::tt_clear_stats(); }
void cleartable(Context&) { search::tt_clear(); }
void cross(Context&) { search::tt_print_occupancy(); }

// A load that fails keeps the game in play, table included, and says why.
void load(Context&) {
  std::printf("FEN position file: ");
  std::fflush(stdout);
  std::string name;
  read_word(name);
  FenFault fault = FenFault::None;
  if (load_fen(name, &fault) == 0) {
    std::printf("\n\nFile Error!\n\n");
    std::printf("%s: %s; the position in play is kept.\n", name.c_str(), fen_fault_text(fault));
    return;
  }
  search::tt_clear();
  begin_game();
}

void fen(Context&) { std::printf("%s\n", position_fen().c_str()); }

// "pgn FILE": the file name stands on the command's own line.
void pgn(Context&) {
  std::string line = read_rest_of_line();
  size_t begin = 0;
  while (begin < line.size() && platform::is_space(static_cast<unsigned char>(line[begin]))) ++begin;
  size_t end = begin;
  while (end < line.size() && !platform::is_space(static_cast<unsigned char>(line[end]))) ++end;
  std::string name = line.substr(begin, end - begin);
  if (name.empty()) {
    std::printf("usage: pgn FILE, on the same line\n");
    return;
  }
  std::string text = finished_game.empty() ? pgn_of_game(GameResult::None) : finished_game;
  std::FILE* f = platform::open_file(name, "w");
  bool written = f != nullptr && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (f != nullptr && std::fclose(f) != 0) written = false;
  if (written) std::printf("Game written to %s\n", name.c_str());
  else std::printf("%s: cannot be written\n", name.c_str());
}

void exit_command(Context& context) { context.turn = Turn::Exit; }
void display(Context&) { display_board(); }
void bench(Context&) {
  set_benchmark_position();
  begin_game();
}
void new_command(Context&) { start_new_game(); }
void eval_command(Context&) { std::printf("Assessment: %i\n", eval::evaluate()); }

void pawneval(Context&) {
  eval::prepare_pawn_info();
  std::printf("Pawn structure assessment: %i\n", eval::evaluate_pawns(position.side_to_move));
}

void safe(Context&) { std::printf("King safety assessment: %i\n", eval::king_safety(position.side_to_move)); }

void movegen(Context&) {
  generate_moves(0);
  list_moves(0);
}

void legalgen(Context&) {
  generate_moves(0);
  list_moves(1);
}

void clear(Context&) {
  clear_position();
  search::tt_clear();
  begin_game();
}

void nocastle(Context&) {
  drop_castling_rights();
  begin_game();
}

// The protocol never hands back to the prompt: its end is the program's.
void xboard(Context& context) {
  protocol::xboard_loop();
  context.turn = Turn::Exit;
}

void uci(Context& context) {
  protocol::uci_loop();
  context.turn = Turn::Exit;
}

void placement(Context& context) {
  if (place_piece(context.word)) begin_game();
}

void undo(Context&) { unmake_move(); }

void makebookpgn(Context&) {
  std::printf("\nInput: ");
  std::fflush(stdout);
  std::string input = file_name_word();
  std::printf("\nOutput: ");
  std::fflush(stdout);
  std::string output = file_name_word();
  std::printf("\nExtract to ply: ");
  std::fflush(stdout);
  read_integer(book_ply_limit);
  bool compiled = book::compile_book(input, output, book_ply_limit);
  search::tt_clear();
  begin_game();  // the compiler leaves a new game on the board
  if (compiled) std::printf("\nFinished!\n\n");
  else std::printf("\nError in compilation!\n\n");
}

void help(Context&) { print_help(); }

// The number must stand on the command's own line: a missing one is not taken
// from the next line, where it would swallow a command.
bool line_number(int low, int high, int& value) {
  std::string line = read_rest_of_line();
  size_t pos = 0;
  if (!platform::read_decimal(line, pos, value) || value < low || value > high) return false;
  while (pos < line.size() && platform::is_space(static_cast<unsigned char>(line[pos]))) ++pos;
  return pos == line.size();
}

void perft_command(Context&) {
  int depth = 0;
  if (line_number(0, MAX_PERFT_DEPTH, depth))
    std::printf("Nodes searched: %" PRIu64 "\n", perft(depth < perft_cap ? depth : perft_cap));
  else std::printf("usage: perft N, with N from 0 to %d on the same line\n", MAX_PERFT_DEPTH);
}

void sd(Context&) {
  int depth = 0;
  if (line_number(1, MAX_SEARCH_DEPTH, depth)) search_depth = depth;
  else std::printf("usage: sd N, with N from 1 to %d on the same line\n", MAX_SEARCH_DEPTH);
}

enum class Match { Word, Prefix, Contains };

struct Command {
  const char* name;
  Match match;
  void (*run)(Context&);

  bool matches(std::string_view w) const {
    switch (match) {
      case Match::Word: return w == name;
      case Match::Prefix: return w.starts_with(name);
      case Match::Contains: return w.find(name) != std::string_view::npos;
    }
    return false;
  }
};

// Tested in this order; a word that is none of these is a move.
constexpr Command Commands[] = {
    {"on", Match::Word, on},
    {"off", Match::Word, off},
    {"zobrist", Match::Word, zobrist},
    {"ttstats", Match::Word, ttstats},
    {"clearstats", Match::Word, clearstats},
    {"cleartable", Match::Word, cleartable},
    {"cross", Match::Word, cross},
    {"load", Match::Prefix, load},
    {"exit", Match::Word, exit_command},
    {"quit", Match::Word, exit_command},
    {"d", Match::Word, display},
    {"bench", Match::Word, bench},
    {"new", Match::Word, new_command},
    {"eval", Match::Word, eval_command},
    {"pawneval", Match::Word, pawneval},
    {"safe", Match::Word, safe},
    {"movegen", Match::Word, movegen},
    {"legalgen", Match::Word, legalgen},
    {"clear", Match::Word, clear},
    {"nocastle", Match::Word, nocastle},
    {"xboard", Match::Word, xboard},
    {"uci", Match::Word, uci},
    {"@", Match::Contains, placement},
    {"undo", Match::Word, undo},
    {"makebookpgn", Match::Word, makebookpgn},
    {"help", Match::Word, help},
    {"perft", Match::Word, perft_command},
    {"sd", Match::Word, sd},
    {"fen", Match::Word, fen},
    {"pgn", Match::Word, pgn},
};

// Runs the command named by the word; false when the word is not a command.
bool run_command(Context& context) {
  for (const Command& c : Commands) {
    if (!c.matches(context.word)) continue;
    c.run(context);
    return true;
  }
  return false;
}

Turn person_turn() {
  std::printf("Glimmerdrake> ");
  std::fflush(stdout);
  std::string word;
  if (!read_word(word)) return Turn::Exit;  // end of input behaves as "exit"
  Context context{word};
  if (word.size() > MAX_WORD || !run_command(context)) person_move(word);
  return context.turn;
}

}  // namespace

void reset_console() {
  computer_colour = NO_COLOUR;
  search_depth = 6;
  book_ply_limit = 0;
  begin_game();
}

void cap_depths(int search_depth_cap, int perft_depth_cap) {
  depth_cap = search_depth_cap;
  perft_cap = perft_depth_cap;
}

void command_loop() {
  for (;;) {
    if (computer_colour == position.side_to_move) {
      computer_turn();
      continue;
    }
    if (person_turn() == Turn::Exit) return;
  }
}

}  // namespace console
