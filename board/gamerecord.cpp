// Game records: the history stack read back as SAN, and PGN export text.
#include "board/gamerecord.h"

#include "board/fen.h"
#include "board/makemove.h"
#include "board/position.h"
#include "board/san.h"

namespace board {

namespace {

constexpr const char* INITIAL_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr size_t PGN_LINE_LIMIT = 79;

// A tag value with its quotes and backslashes escaped.
std::string tag(const char* name, const std::string& value) {
  std::string line = "[";
  line += name;
  line += " \"";
  for (char c : value) {
    if (c == '"' || c == '\\') line += '\\';
    line += c;
  }
  return line + "\"]\n";
}

// Words joined by blanks, a new line instead of a blank where a line would grow too long.
class MoveText {
 public:
  void add(const std::string& word) {
    if (!line_.empty() && line_.size() + 1 + word.size() > PGN_LINE_LIMIT) {
      text_ += line_ + "\n";
      line_.clear();
    }
    if (!line_.empty()) line_ += ' ';
    line_ += word;
  }
  std::string finish() { return text_ + line_ + "\n"; }

 private:
  std::string text_, line_;
};

}  // namespace

GameRecord record_game(GameResult result) {
  std::vector<Move> moves;
  for (int i = position.history_floor; i < position.history_count; ++i)
    moves.push_back(position.history[i].move);
  for (size_t i = 0; i < moves.size(); ++i) unmake_move();
  GameRecord record;
  record.start_fen = position_fen();
  record.set_up = record.start_fen != INITIAL_FEN;
  record.first_move_number = position.history_floor + 1;
  record.black_first = position.side_to_move == BLACK;
  // Each move was legal where it was played, so each is made again.
  for (Move m : moves) {
    record.moves.push_back(move_to_san(m));
    make_move(m);
  }
  if (result != GameResult::None) {
    std::string line = result_text(result);
    size_t blank = line.find(' ');
    record.result = line.substr(0, blank);
    if (blank != std::string::npos) record.ending = line.substr(blank + 1);
  }
  return record;
}

std::string pgn_text(const GameRecord& record, const PgnTags& tags) {
  std::string text = tag("Event", tags.event) + tag("Site", tags.site) + tag("Date", tags.date) +
                     tag("Round", tags.round) + tag("White", tags.white) + tag("Black", tags.black) +
                     tag("Result", record.result);
  if (record.set_up) text += tag("SetUp", "1") + tag("FEN", record.start_fen);
  text += "\n";
  MoveText moves;
  int number = record.first_move_number;
  bool black = record.black_first;
  for (size_t i = 0; i < record.moves.size(); ++i) {
    if (!black) moves.add(std::to_string(number) + ". " + record.moves[i]);
    else if (i == 0) moves.add(std::to_string(number) + "... " + record.moves[i]);
    else moves.add(record.moves[i]);
    if (black) ++number;
    black = !black;
  }
  if (!record.ending.empty()) moves.add(record.ending);
  moves.add(record.result);
  return text + moves.finish() + "\n";
}

}  // namespace board
