// UCI protocol loop: every line is a command; go searches at once and answers
// with bestmove. While it searches it watches its input: stop, isready and quit
// are answered at once, everything else waits for the best move, in order.
//
//   command                             effect
//   uci                                 identification, options, uciok
//   isready                             readyok
//   setoption name N [value V]          Hash, OwnBook, Book File, Clear Hash
//   ucinewgame                          new game, table cleared
//   position startpos|fen F [moves ..]  the position, moves made as played
//   go [wtime btime winc binc movestogo movetime depth nodes infinite]
//   stop                                ends a search
//   quit                                leaves the loop
//   anything else                       ignored
#include "protocol/uci.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "board/coord.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"
#include "book/book.h"
#include "book/bookfile.h"
#include "config/settings.h"
#include "config/version.h"
#include "platform/capture.h"
#include "platform/text.h"
#include "protocol/setup.h"
#include "protocol/timecontrol.h"
#include "search/driver.h"
#include "search/report.h"
#include "search/search.h"
#include "search/tt.h"

namespace protocol {

using namespace board;

namespace {

// Largest table offered, in megabytes.
constexpr int MAX_HASH_MB = 65536;

void info_string(std::string_view text) {
  std::printf("info string %.*s\n", static_cast<int>(text.size()), text.data());
  std::fflush(stdout);
}

// Passes on, line by line, what the book's loader printed.
void info_lines(const std::string& text) {
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    if (end > begin) info_string(std::string_view(text).substr(begin, end - begin));
    begin = end + 1;
  }
}

// Words of a line, one after another.
class Words {
 public:
  explicit Words(std::string_view text) : rest_(text) {}
  std::string_view next() {
    std::string_view w = first_word(rest_);
    rest_ = after_word(rest_, w);
    return w;
  }
  // The number in the next word, saturating; false (the word still taken) when it is none.
  bool number(long long& value) {
    std::string_view w = next();
    size_t pos = 0;
    int n = 0;
    if (!platform::read_decimal(w, pos, n)) return false;
    value = n;
    return true;
  }
  std::string_view rest() const { return rest_; }

 private:
  std::string_view rest_;
};

// info lines: nodes are counted from the start of the search, as interfaces expect.
class UciReport : public search::SearchObserver {
 public:
  void book_probed(const book::BookChoice& choice, uint32_t) override {
    if (choice.count == 0) return;
    std::printf("info string ");
    search::print_book_choice(choice);
    std::fflush(stdout);
  }
  void iteration_done(const search::Iteration& it) override {
    nodes_ += it.ab_nodes + it.q_nodes;
    uint32_t ms = it.since_start_ms;
    long long nps = nodes_ * 1000 / (ms == 0 ? 1 : ms);
    std::printf("info depth %d score ", it.depth);
    constexpr int MATE_BOUND = search::MATE_VALUE - 2 * MAX_PLY;
    if (it.score > MATE_BOUND) std::printf("mate %d", (search::MATE_VALUE - it.score + 1) / 2);
    else if (it.score < -MATE_BOUND) std::printf("mate %d", -((search::MATE_VALUE + it.score) / 2));
    else std::printf("cp %d", it.score);
    std::printf(" nodes %lld nps %lld time %u", nodes_, nps, ms);
    if (it.pv_length > 0) {
      std::printf(" pv");
      for (int j = 0; j < it.pv_length; ++j) std::printf(" %s", move_to_text(it.pv[j]));
    }
    std::printf("\n");
    std::fflush(stdout);
  }

 private:
  long long nodes_ = 0;
};

// --- Input while the engine searches.

UciSession* searching_session = nullptr;

// Handles one line that came during a search; true when it ends the search.
bool during_search(UciSession& s, const std::string& line) {
  std::string_view word = first_word(line);
  if (word == "quit") {
    s.quit = true;
    return true;
  }
  if (word == "stop") {
    s.stop = true;
    return true;
  }
  if (word == "isready") {
    std::printf("readyok\n");
    std::fflush(stdout);
  } else if (word == "ponderhit") {
    // no pondering is offered: nothing to turn into a search of its own
  } else if (!word.empty()) {
    s.input->hold(line);
  }
  return false;
}

bool uci_interrupt() {
  UciSession& s = *searching_session;
  std::string line;
  while (s.input->poll(line))
    if (during_search(s, line)) return true;
  // A search without end ends with its input.
  if (s.infinite && s.input->ended()) {
    s.quit = true;
    return true;
  }
  return false;
}

// An infinite search that ran out of depth still waits for stop to answer. Only
// fresh input can say stop: the held lines wait for after the answer (reading
// them again here would hold them again, for ever).
void wait_for_stop(UciSession& s) {
  std::string line;
  while (!s.stop && !s.quit) {
    if (!s.input->next_fresh(line)) {
      s.quit = true;
      return;
    }
    during_search(s, line);
  }
}

// A legal move of the side to move, for a search that found none to name.
Move any_legal_move() {
  search::search_ply = 0;
  generate_moves(0);
  for (int i = ply_begin[0]; i < ply_end[0]; ++i)
    if (try_move(move_stack[i].move) == 1) return move_stack[i].move;
  return 0;
}

// --- Commands.

void setoption(UciSession& session, std::string_view rest) {
  // "name" words up to "value"; the value is the rest of the line.
  Words words(rest);
  if (words.next() != "name") return;
  std::string name;
  std::string_view value;
  for (std::string_view w = words.next(); !w.empty(); w = words.next()) {
    if (w == "value") {
      std::string_view v = words.rest();
      size_t b = 0, e = v.size();
      while (b < e && platform::is_space(static_cast<unsigned char>(v[b]))) ++b;
      while (e > b && platform::is_space(static_cast<unsigned char>(v[e - 1]))) --e;
      value = v.substr(b, e - b);
      break;
    }
    if (!name.empty()) name += ' ';
    name += w;
  }
  if (name == "Hash") {
    size_t pos = 0;
    int mb = 0;
    if (!platform::read_decimal(value, pos, mb) || mb == search::tt_megabytes) return;
    if (mb < 1 || mb > MAX_HASH_MB || !search::tt_resize(mb)) {
      std::printf("info string Hash of %d MB cannot be had: keeping %d MB\n", mb, search::tt_megabytes);
      std::fflush(stdout);
    }
  } else if (name == "Clear Hash") {
    search::tt_clear();
  } else if (name == "OwnBook") {
    session.own_book = value == "true";
  } else if (name == "Book File") {
    std::string file(value);
    info_lines(platform::capture_output([&] {
      book::free_book();
      if (book::alloc_book(file)) book::load_book(file);
    }));
    session.book_file = file;
  }
}

// A FEN that gives no sound position, or a move that is not legal, is reported;
// the moves before it stand.
void position_command(std::string_view rest) {
  Words words(rest);
  std::string_view kind = words.next();
  if (kind == "fen") {
    std::string_view r = words.rest();
    size_t moves = r.find(" moves");
    std::string_view fen = r.substr(0, moves);
    if (!set_sound_position(fen)) {
      info_string("Illegal position: the initial position is set up instead");
      new_game();
    }
    words = Words(moves == std::string_view::npos ? std::string_view() : r.substr(moves));
    kind = words.next();
  } else {
    new_game();
    if (kind == "startpos") kind = words.next();
  }
  if (kind != "moves") return;
  for (std::string_view w = words.next(); !w.empty(); w = words.next()) {
    Move m = w.size() <= 5 ? find_coordinate_move(w) : 0;
    if (m == 0 || make_move(m) == 0) {
      std::string text = "Illegal move: " + std::string(w);
      info_string(text);
      return;
    }
    search::search_ply = 0;
  }
}

void go(UciSession& session, std::string_view rest) {
  Words words(rest);
  long long wtime = -1, btime = -1, winc = 0, binc = 0, to_go = 0, movetime = -1, depth = 0, nodes = -1;
  bool infinite = false, has_depth = false;
  for (std::string_view w = words.next(); !w.empty(); w = words.next()) {
    long long* target = w == "wtime"       ? &wtime
                        : w == "btime"     ? &btime
                        : w == "winc"      ? &winc
                        : w == "binc"      ? &binc
                        : w == "movestogo" ? &to_go
                        : w == "movetime"  ? &movetime
                        : w == "depth"     ? &depth
                        : w == "nodes"     ? &nodes
                                           : nullptr;
    if (target != nullptr && words.number(*target) && target == &depth) has_depth = true;
    else if (w == "infinite") infinite = true;
  }
  bool white = position.side_to_move == WHITE;
  long long clock = white ? wtime : btime;
  search::SearchLimits limits;
  limits.depth = UNLIMITED_DEPTH;
  if (movetime >= 0) {
    limits = move_time_limits(platform::saturate(movetime));
  } else if (clock >= 0) {
    Clock c{platform::saturate(clock), platform::saturate(white ? winc : binc), platform::saturate(to_go)};
    limits = clock_limits(c, position.history_count / 2);
  } else if (has_depth && nodes < 0) {
    limits = depth_limits(static_cast<int>(depth));
  } else if (nodes < 0) {
    infinite = true;  // nothing bounds it: searched until stop
  }
  if (has_depth) limits.depth = sound_depth(static_cast<int>(depth));
  if (nodes >= 0) {
    limits.use_nodes = true;
    limits.nodes = static_cast<uint64_t>(nodes);
  }
  limits.use_book = session.own_book && !infinite;
  // Without input to end it (a session driven line by line), an endless search
  // would never answer: it stops at the default depth instead.
  if (infinite && session.input == nullptr) {
    limits.depth = DEFAULT_DEPTH;
    infinite = false;
  }

  session.stop = false;
  session.infinite = infinite;
  if (session.input != nullptr) {
    // A bounded search answers first what was sent before it; an endless one
    // can only be ended by what is already waiting.
    if (!infinite) session.input->hold_arrived();
    limits.interrupt = uci_interrupt;
    searching_session = &session;
  }
  UciReport report;
  search::SearchResult result = search::choose_move(limits, report);
  if (infinite && session.input != nullptr) wait_for_stop(session);
  if (session.quit) return;
  Move m = result.move;
  if (m == 0 || try_move(m) != 1) m = any_legal_move();
  std::printf("bestmove %s\n", m != 0 ? move_to_text(m) : "0000");
  std::fflush(stdout);
}

}  // namespace

void uci_identify(const UciSession& session) {
  std::printf("id name Glimmerdrake %s\n", config::VERSION);
  std::printf("id author The Glimmerdrake developers\n");
  std::printf("option name Hash type spin default %d min 1 max %d\n", search::tt_megabytes, MAX_HASH_MB);
  std::printf("option name OwnBook type check default true\n");
  std::printf("option name Book File type string default %s\n",
              session.book_file.empty() ? "<empty>" : session.book_file.c_str());
  std::printf("option name Clear Hash type button\n");
  std::printf("uciok\n");
  std::fflush(stdout);
}

void uci_line(UciSession& session, std::string_view line) {
  std::string_view word = first_word(line);
  std::string_view rest = after_word(line, word);
  if (word == "uci") {
    uci_identify(session);
  } else if (word == "isready") {
    std::printf("readyok\n");
    std::fflush(stdout);
  } else if (word == "setoption") {
    setoption(session, rest);
  } else if (word == "ucinewgame") {
    new_game();
    search::tt_clear();
  } else if (word == "position") {
    position_command(rest);
  } else if (word == "go") {
    go(session, rest);
  } else if (word == "quit") {
    session.quit = true;
  }
  // stop with no search, debug, register, ponderhit and unknown commands: nothing.
}

void uci_loop(ByteSource& source) {
  CommandInput input(source, UCI_LINE_LIMIT);
  UciSession session;
  session.input = &input;
  platform::capture_output([&] {
    session.book_file =
        config::read_settings(config::find_settings_file(config::SETTINGS_FILE_NAME)).book_file_name;
  });
  new_game();
  search::tt_clear();
  std::printf("\n");
  uci_identify(session);
  std::string line;
  while (!session.quit && input.next(line)) uci_line(session, line);
}

void uci_loop() {
  StandardInput input;
  uci_loop(input);
}

}  // namespace protocol
