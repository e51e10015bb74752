// FEN reading and writing. The text is first read into a set-up of its own, so a
// refused text never touches the position in play; nothing is written outside the
// board or a word, whatever the text holds.
#include "board/fen.h"

#include <algorithm>
#include <cstdio>

#include "board/attack.h"
#include "board/coord.h"
#include "board/position.h"
#include "board/zobrist.h"
#include "platform/files.h"
#include "platform/text.h"

namespace board {

using platform::is_space;

namespace {

constexpr size_t FEN_READ_LIMIT = 256;
// A clock beyond any real game; keeps the counter far from overflow.
constexpr int MAX_HALFMOVE_CLOCK = 10000;

// What a FEN text sets, and what its reading noticed on the way.
struct FenSetup {
  BoardSquare board[64];
  int side = WHITE;
  int castle_rights = 0;
  int ep_square = NO_SQUARE;
  int halfmove_clock = 0;
  int history_count = 0;
  FenFault shape = FenFault::None;  // first fault of the placement's characters or shape
  bool side_word_odd = false;       // a side-to-move word other than w or b
};

void note(FenSetup& s, FenFault fault) {
  if (s.shape == FenFault::None) s.shape = fault;
}

bool is_piece_letter(char c) {
  char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
  return piece_from_letter(upper) != EMPTY;
}

// Returns the index just past the placement field, which ends at white space.
size_t read_placement(std::string_view text, FenSetup& s) {
  for (BoardSquare& sq : s.board) sq = {EMPTY, NO_COLOUR};
  int rank = 7, file = 0, ranks = 1;
  size_t i = 0;
  for (; i < text.size() && !is_space(static_cast<unsigned char>(text[i])); ++i) {
    char c = text[i];
    if (c == '/') {
      if (file != 8) note(s, FenFault::FileCount);
      ++ranks;
      --rank;
      file = 0;
    } else if (c >= '0' && c <= '9') {
      if (c == '0' || c == '9') note(s, FenFault::Character);
      file += c - '0';
    } else {
      if (!is_piece_letter(c)) note(s, FenFault::Character);
      bool black = c >= 'a' && c <= 'z';
      int piece = piece_from_letter(black ? static_cast<char>(c - 32) : c);
      if (piece != EMPTY && rank >= 0 && file < 8)
        s.board[rank * 8 + file] = {static_cast<int8_t>(piece), static_cast<int8_t>(black ? BLACK : WHITE)};
      ++file;
    }
    if (file > 64) file = 64;  // keep the counter bounded on absurd input
    if (ranks > 64) ranks = 64;
  }
  if (ranks != 8) note(s, FenFault::RankCount);
  else if (file != 8) note(s, FenFault::FileCount);
  return i;
}

class Fields {
 public:
  explicit Fields(std::string_view text) : text_(text) {}

  // Next white-space-delimited word, cut to `limit` characters; false when none is left.
  bool word(std::string& out, size_t limit) {
    skip_space();
    if (at_ == text_.size()) return false;
    size_t start = at_;
    while (at_ < text_.size() && !is_space(text_[at_])) ++at_;
    out = std::string(text_.substr(start, std::min(at_ - start, limit)));
    return true;
  }

  // Decimal integer as "%d" reads it; false when no digits follow.
  bool number(int& out) { return platform::read_decimal(text_, at_, out); }

 private:
  void skip_space() {
    while (at_ < text_.size() && is_space(text_[at_])) ++at_;
  }
  std::string_view text_;
  size_t at_ = 0;
};

int castle_rights_of(const std::string& word) {
  int rights = 0;
  if (word.find('K') != std::string::npos) rights |= CASTLE_WHITE_SHORT;
  if (word.find('Q') != std::string::npos) rights |= CASTLE_WHITE_LONG;
  if (word.find('k') != std::string::npos) rights |= CASTLE_BLACK_SHORT;
  if (word.find('q') != std::string::npos) rights |= CASTLE_BLACK_LONG;
  return rights;
}

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Missing fields: white to move, no castling, no en-passant square, clocks 0.
FenSetup read_fen(std::string_view text) {
  FenSetup s;
  Fields fields(text.substr(read_placement(text, s)));
  std::string word;
  if (fields.word(word, 5)) {
    s.side = word[0] == 'w' ? WHITE : BLACK;
    s.side_word_odd = word != "w" && word != "b";
    if (fields.word(word, 5)) {
      s.castle_rights = castle_rights_of(word);
      if (fields.word(word, 3) && word[0] != '-' && word.size() >= 2)
        s.ep_square = square_from_text(word[0], word[1]);
    }
  }
  int n = 0;
  if (fields.number(n)) {
    s.halfmove_clock = clamp(n, 0, MAX_HALFMOVE_CLOCK);
    // Clamped before the step back: n - 1 would overflow at the bottom of the range.
    if (fields.number(n)) s.history_count = clamp(n, 1, MAX_SETUP_HISTORY + 1) - 1;
  }
  return s;
}

// The faults that the board alone shows, in the order they are reported.
FenFault board_fault(const FenSetup& s) {
  if (s.shape != FenFault::None) return s.shape;
  int kings[2] = {0, 0};
  for (Square sq = 0; sq < 64; ++sq) {
    const BoardSquare& b = s.board[sq];
    if (b.piece == KING) ++kings[b.colour];
    if (b.piece == PAWN && (rank_of(sq) == 0 || rank_of(sq) == 7)) return FenFault::PawnOnEdge;
  }
  if (kings[WHITE] != 1 || kings[BLACK] != 1) return FenFault::KingCount;
  if (s.side_word_odd) return FenFault::SideWord;
  return FenFault::None;
}

void apply(const FenSetup& s) {
  clear_position();
  for (Square sq = 0; sq < 64; ++sq)
    if (s.board[sq].piece != EMPTY) set_square(sq, s.board[sq].piece, s.board[sq].colour);
  position.castle_rights = s.castle_rights;
  position.side_to_move = s.side;
  position.other_side = s.side ^ 1;
  position.ep_square = s.ep_square;
  position.halfmove_clock = s.halfmove_clock;
  position.history_count = s.history_count;
  position.history_floor = position.history_count;
  position.position_key = compute_key();
}

// The game in play, kept while a set-up is tried on the board for the check test.
Position saved;

}  // namespace

const char* fen_fault_text(FenFault fault) {
  switch (fault) {
    case FenFault::None: return "sound";
    case FenFault::Unreadable: return "the file cannot be read";
    case FenFault::Character: return "the piece placement holds a character that is no piece, digit 1-8 or /";
    case FenFault::RankCount: return "the piece placement does not have eight ranks";
    case FenFault::FileCount: return "a rank of the piece placement does not have eight files";
    case FenFault::KingCount: return "each side must have exactly one king";
    case FenFault::PawnOnEdge: return "a pawn stands on the first or last rank";
    case FenFault::SideWord: return "the side to move is neither w nor b";
    case FenFault::OppositeCheck: return "the side not to move is in check";
  }
  return "";
}

void set_fen(std::string_view text) { apply(read_fen(text)); }

FenFault set_sound_fen(std::string_view text) {
  FenSetup s = read_fen(text);
  FenFault fault = board_fault(s);
  if (fault != FenFault::None) return fault;
  saved = position;
  apply(s);
  if (king_in_check(position.other_side)) {
    position = saved;
    return FenFault::OppositeCheck;
  }
  return FenFault::None;
}

int load_fen(const std::string& file_name, FenFault* fault) {
  FenFault why = FenFault::Unreadable;
  if (std::FILE* f = platform::open_file(file_name, "r")) {
    char buffer[FEN_READ_LIMIT];
    size_t n = std::fread(buffer, 1, FEN_READ_LIMIT, f);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (!failed) why = set_sound_fen(std::string_view(buffer, n));
  }
  if (fault != nullptr) *fault = why;
  return why == FenFault::None ? 1 : 0;
}

std::string position_fen() {
  std::string fen;
  for (int rank = 7; rank >= 0; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      const BoardSquare& sq = position.board[rank * 8 + file];
      if (sq.colour == NO_COLOUR) {
        ++empty;
        continue;
      }
      if (empty != 0) fen += static_cast<char>('0' + empty);
      empty = 0;
      char letter = PIECE_LETTERS[sq.piece];
      fen += sq.colour == BLACK ? static_cast<char>(letter + 32) : letter;
    }
    if (empty != 0) fen += static_cast<char>('0' + empty);
    if (rank != 0) fen += '/';
  }
  fen += position.side_to_move == WHITE ? " w " : " b ";
  static constexpr struct {
    int bit;
    char letter;
  } Rights[4] = {{CASTLE_WHITE_SHORT, 'K'},
                 {CASTLE_WHITE_LONG, 'Q'},
                 {CASTLE_BLACK_SHORT, 'k'},
                 {CASTLE_BLACK_LONG, 'q'}};
  size_t before = fen.size();
  for (const auto& r : Rights)
    if (position.castle_rights & r.bit) fen += r.letter;
  if (fen.size() == before) fen += '-';
  if (on_board(position.ep_square)) {
    char square[2];
    square_to_text(position.ep_square, square);
    fen += ' ';
    fen.append(square, 2);
  } else {
    fen += " -";
  }
  // The set-up's own full-move number, advanced once per move of Black since then.
  int plies = position.history_count - position.history_floor;
  int first_side = position.side_to_move ^ (plies & 1);
  int full_move = position.history_floor + 1 + (plies + (first_side == BLACK ? 1 : 0)) / 2;
  fen += ' ';
  fen += std::to_string(position.halfmove_clock);
  fen += ' ';
  fen += std::to_string(full_move);
  return fen;
}

}  // namespace board
