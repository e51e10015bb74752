// Console commands, move entry and the computer's turn.
#include "console/loop.h"

#include <cinttypes>
#include <cstdio>
#include <string>
#include <string_view>

#include "board/coord.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/perft.h"
#include "board/position.h"
#include "board/zobrist.h"
#include "book/compiler.h"
#include "book/san.h"
#include "config/fen.h"
#include "config/settings.h"
#include "console/display.h"
#include "console/gameend.h"
#include "console/help.h"
#include "console/input.h"
#include "eval/evaluate.h"
#include "eval/pawns.h"
#include "protocol/xboard.h"
#include "search/driver.h"
#include "search/search.h"
#include "search/tt.h"

namespace console {

using namespace board;

int computer_colour = NO_COLOUR;

namespace {

enum class Turn { Continue, Exit };

void end_finished_game() {
  new_game(1);
  computer_colour = NO_COLOUR;
}

void computer_turn() {
  if (check_game_end()) {
    end_finished_game();  // back to the prompt; the computer does not open a new game unasked
    return;
  }
  search::choose_move(search::OUTPUT_CONSOLE);
  Move m = search::PvTable[0][0];
  if (m == 0) {
    std::printf("(no legal moves)\n");
    computer_colour = NO_COLOUR;
    return;
  }
  std::printf("Computer's move: %s\n", move_to_text(m));
  make_move(m);
  position.search_ply = 0;
  if (check_game_end()) end_finished_game();
}

// Deeper counts take hours with this generator; the bound keeps a typo from hanging the prompt.
constexpr int MAX_PERFT_DEPTH = 12;

// Co-ordinate text for a typed move; anything else is read as algebraic notation,
// whose parser reports what it cannot resolve and yields text that matches no move.
std::string move_text_of(const std::string& word) {
  if (is_coordinate_text(word)) return word;
  char text[book::SAN_TEXT_SIZE];
  book::parse_san(word, text);
  return text;
}

void person_move(const std::string& word) {
  std::string text = word.size() > MAX_WORD ? std::string() : move_text_of(word);
  position.search_ply = 0;
  Move m = find_coordinate_move(text);
  if (m == 0) {
    std::printf("Illegal Move\n");
    return;
  }
  if (make_move(m) == 0) {
    std::printf("That move would leave your king in check!\n");
    return;
  }
  position.search_ply = 0;
  if (check_game_end()) end_finished_game();
}

void load_command() {
  std::printf("FEN position file: ");
  std::fflush(stdout);
  std::string name;
  read_word(name);
  if (config::load_fen(name) == 0) std::printf("\n\nFile Error!\n\n");
}

// The ply limit survives between commands, as a failed number read leaves it unchanged.
int book_ply_limit = 0;

// A name too long to be a word cannot be opened, rather than opening its first part.
std::string file_name_word() {
  std::string name;
  read_word(name);
  return name.size() > MAX_WORD ? std::string() : name;
}

void makebookpgn_command() {
  std::printf("\nInput: ");
  std::fflush(stdout);
  std::string input = file_name_word();
  std::printf("\nOutput: ");
  std::fflush(stdout);
  std::string output = file_name_word();
  std::printf("\nExtract to ply: ");
  std::fflush(stdout);
  read_integer(book_ply_limit);
  if (book::compile_book(input, output, book_ply_limit)) std::printf("\nFinished!\n\n");
  else std::printf("\nError in compilation!\n\n");
}

void perft_command() {
  std::string word;
  read_word(word);
  int depth = config::decimal_value(word);
  if (depth < 0 || depth > MAX_PERFT_DEPTH) {
    std::printf("perft depth must be between 0 and %d\n", MAX_PERFT_DEPTH);
    return;
  }
  position.search_ply = 0;
  std::printf("Nodes searched: %" PRIu64 "\n", perft(depth));
  position.search_ply = 0;
}

void refresh_key() { position.position_key = compute_key(); }

// Runs the command named by the word; false when the word is not a command.
bool run_command(const std::string& w, Turn& turn) {
  if (w == "on") computer_colour = position.side_to_move;
  else if (w == "off") computer_colour = NO_COLOUR;
  else if (w == "zobrist") std::printf("\nZobrist key: %" PRIu64 "\n", compute_key());
  else if (w == "ttstats") search::tt_print_stats();
  else if (w == "clearstats") search::tt_clear_stats();
  else if (w == "cleartable") search::tt_clear();
  else if (w == "cross") search::tt_print_occupancy();
  else if (w.compare(0, 4, "load") == 0) load_command();
  else if (w == "exit") turn = Turn::Exit;
  else if (w == "d") display_board();
  else if (w == "bench") set_benchmark_position();
  else if (w == "new") new_game(1);
  else if (w == "eval") std::printf("Assessment: %i\n", eval::evaluate());
  else if (w == "pawneval") {
    eval::prepare_pawn_info();
    std::printf("Pawn structure assessment: %i\n", eval::evaluate_pawns(position.side_to_move));
  } else if (w == "safe") std::printf("King safety assessment: %i\n", eval::king_safety(position.side_to_move));
  else if (w == "movegen" || w == "legalgen") {
    position.search_ply = 0;
    generate_moves();
    list_moves(w == "legalgen" ? 1 : 0);
  } else if (w == "clear") {
    new_game(1);
    clear_board();
    refresh_key();
  } else if (w == "nocastle") {
    position.castle_rights = 0;
    refresh_key();
  } else if (w == "xboard") {
    // The protocol never hands back to the prompt: its end is the program's.
    protocol::xboard_loop();
    turn = Turn::Exit;
  } else if (w.find('@') != std::string::npos) place_piece(w);
  else if (w == "undo") {
    unmake_move();
    position.search_ply = 0;
  } else if (w == "makebookpgn") makebookpgn_command();
  else if (w == "help") print_help();
  else if (w == "perft") perft_command();
  else return false;
  return true;
}

Turn person_turn() {
  std::printf("Glimmerdrake> ");
  std::fflush(stdout);
  std::string word;
  if (!read_word(word)) return Turn::Exit;  // end of input behaves as "exit"
  Turn turn = Turn::Continue;
  if (word.size() > MAX_WORD || !run_command(word, turn)) person_move(word);
  return turn;
}

}  // namespace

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
