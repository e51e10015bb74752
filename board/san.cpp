// SAN parsing from the board alone: the moving piece is found with the attack test,
// not by generating moves, so each token costs a handful of ray walks.
#include "board/san.h"

#include <cstdio>
#include <cstring>

#include "board/attack.h"
#include "board/coord.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/position.h"

namespace board {

namespace {

constexpr size_t NONE = std::string_view::npos;
constexpr size_t MAX_PREFIX = 7;

// A check or mate sign and everything behind it is dropped; so is anything behind
// a NUL byte, which can arrive from the console.
std::string_view cut_token(std::string_view t) {
  t = t.substr(0, t.find('\0'));
  t = t.substr(0, t.find('+'));
  return t.substr(0, t.find('#'));
}

// Past the end reads as the terminator, as the destination of "Nx" or "e4x" does.
char at(std::string_view t, size_t i) { return i < t.size() ? t[i] : '\0'; }

// Plain ints, so that rank arithmetic on odd bytes cannot wrap into a real square.
Square square_of(int file, int rank) {
  if (file < 'a' || file > 'h' || rank < '1' || rank > '8') return NO_SQUARE;
  return (file - 'a') + (rank - '1') * 8;
}

int forward() { return position.side_to_move == WHITE ? 1 : -1; }

bool holds(Square s, int piece, int colour) {
  return s != NO_SQUARE && position.board[s].piece == piece && position.board[s].colour == colour;
}

void put(char out[], int a, int b, int c, int d) {
  out[0] = static_cast<char>(a);
  out[1] = static_cast<char>(b);
  out[2] = static_cast<char>(c);
  out[3] = static_cast<char>(d);
}

void fail(char out[], const char* message) {
  std::memset(out, 0, SAN_TEXT_SIZE);
  std::printf("%s", message);
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// SAN names pawns by their file, never by a letter.
int piece_of_letter(char c) {
  int piece = piece_from_letter(c);
  return piece == PAWN ? static_cast<int>(EMPTY) : piece;
}

// Any pawn, of either colour, behind the destination means a single step.
void pawn_advance(std::string_view t, char out[]) {
  int file = t[0], rank = t[1], dir = forward();
  Square behind = square_of(file, rank - dir);
  bool single = behind != NO_SQUARE && position.board[behind].piece == PAWN;
  put(out, file, rank - (single ? dir : 2 * dir), file, rank);
}

bool castle(std::string_view t, char out[]) {
  bool white = position.side_to_move == WHITE;
  if (t == "O-O" || t == "0-0") std::memcpy(out, white ? "e1g1" : "e8g8", 4);
  else if (t == "O-O-O" || t == "0-0-0") std::memcpy(out, white ? "e1c1" : "e8c8", 4);
  else return false;
  return true;
}

struct Target {
  char file = 0, rank = 0;
  std::string_view prefix;
  Square square() const { return square_of(file, rank); }
};

void pawn_capture(const Target& dest, char out[]) {
  if (dest.prefix.size() == 2) {
    put(out, dest.prefix[0], dest.prefix[1], dest.file, dest.rank);
    return;
  }
  for (int rank = '1'; rank <= '8'; ++rank) {
    Square from = square_of(dest.prefix[0], rank);
    if (holds(from, PAWN, position.side_to_move) && piece_attacks_square(from, dest.square())) {
      put(out, dest.prefix[0], rank, dest.file, dest.rank);
      return;
    }
  }
  fail(out, SAN_ILL_FORMED);
}

struct Filter {
  bool by_file = false, by_rank = false;
  int file = 0, rank = 0;
  bool admits(Square s) const { return (!by_file || file_of(s) == file) && (!by_rank || rank_of(s) == rank); }
};

// Nbd7 filters file b, R1a3 rank 1, Qh4e1 file h and rank 4.
Filter filter_of(std::string_view prefix) {
  Filter f;
  if (prefix.size() < 2) return f;
  if (is_digit(prefix[1])) f.by_rank = true, f.rank = prefix[1] - '1';
  if (prefix.size() > 2 && is_digit(prefix[2])) f.by_rank = true, f.rank = prefix[2] - '1';
  if (is_letter(prefix[1])) f.by_file = true, f.file = prefix[1] - 'a';
  return f;
}

bool legal(Square from, Square to) {
  char text[4];
  square_to_text(from, text);
  square_to_text(to, text + 2);
  Move m = lookup_coordinate_move(std::string_view(text, 4));
  return m != 0 && move_is_legal(m) == 1;
}

// Disambiguation counts legal moves only, so a pinned piece is passed over; when no
// candidate may move, the first one stands and the caller finds it illegal.
void piece_move(const Target& dest, char out[]) {
  int piece = piece_of_letter(at(dest.prefix, 0));
  if (piece == EMPTY) return fail(out, SAN_NO_PIECE);
  Filter filter = filter_of(dest.prefix);
  Square to = dest.square(), chosen = NO_SQUARE;
  bool first_tested = false;
  for (Bitboard own = pieces_of(piece, position.side_to_move); own;) {
    Square s = pop_lsb(own);  // square order, as the candidates are ranked
    if (!filter.admits(s) || !piece_attacks_square(s, to)) continue;
    if (chosen == NO_SQUARE) {
      chosen = s;  // a lone candidate needs no legality test
      continue;
    }
    if (!first_tested && legal(chosen, to)) break;
    first_tested = true;
    if (legal(s, to)) {
      chosen = s;
      break;
    }
  }
  if (chosen == NO_SQUARE) return fail(out, SAN_ILL_FORMED);
  square_to_text(chosen, out);
  square_to_text(to, out + 2);
}

// The from-square part a piece move needs: nothing when no other piece of its kind
// may legally go to the same square, else the file, else the rank, else both.
std::string disambiguation(Move m) {
  Square from = from_square(m), to = to_square(m);
  int piece = position.board[from].piece;
  bool rivals = false, same_file = false, same_rank = false;
  generate_moves(0);
  for (int i = ply_begin[0]; i < ply_end[0]; ++i) {
    Move other = move_stack[i].move;
    Square s = from_square(other);
    if (to_square(other) != to || s == from || position.board[s].piece != piece || try_move(other) != 1)
      continue;
    rivals = true;
    same_file = same_file || file_of(s) == file_of(from);
    same_rank = same_rank || rank_of(s) == rank_of(from);
  }
  char text[2];
  square_to_text(from, text);
  if (!rivals) return "";
  if (!same_file) return std::string(1, text[0]);
  if (!same_rank) return std::string(1, text[1]);
  return std::string(text, 2);
}

// "+" or "#" after the move has been made, from the side now to move.
const char* check_sign() {
  if (!king_in_check(position.side_to_move)) return "";
  generate_moves(1);
  for (int i = ply_begin[1]; i < ply_end[1]; ++i)
    if (try_move(move_stack[i].move) == 1) return "+";
  return "#";
}

}  // namespace

std::string move_to_san(Move m) {
  Square from = from_square(m), to = to_square(m);
  int flags = move_flags(m);
  if (m == 0 || from == to || !on_board(from) || !on_board(to) || try_move(m) != 1) return "";
  int piece = position.board[from].piece;
  bool capture = (flags & (MF_CAPTURE | MF_EN_PASSANT)) != 0 || !is_empty(to);
  char square[2];
  square_to_text(to, square);
  std::string san;
  if (flags & MF_CASTLE) {
    san = file_of(to) == 6 ? "O-O" : "O-O-O";
  } else if (piece == PAWN) {
    if (capture) san += {static_cast<char>('a' + file_of(from)), 'x'};
    san.append(square, 2);
    if (flags & MF_PROMOTE) san += {'=', PIECE_LETTERS[promote_piece(m) & 7]};
  } else {
    san += PIECE_LETTERS[piece];
    san += disambiguation(m);
    if (capture) san += 'x';
    san.append(square, 2);
  }
  generate_moves(0);  // so that ply 1 starts where it always does
  make_move(m);
  san += check_sign();
  unmake_move();
  return san;
}

void parse_san(std::string_view token, char out[SAN_TEXT_SIZE]) {
  std::memset(out, 0, SAN_TEXT_SIZE);
  std::string_view t = cut_token(token);
  if (t.size() < 2) return fail(out, SAN_ILL_FORMED);
  if (t.size() == 2) return pawn_advance(t, out);
  if (castle(t, out)) return;

  Target dest;
  size_t x = t.find('x'), eq = t.find('=');
  if (x != NONE) dest = {at(t, x + 1), at(t, x + 2), t.substr(0, x)};
  if (eq != NONE) {
    out[4] = lower(at(t, eq + 1));
    if (x == NONE) {
      if (eq < 2) return fail(out, SAN_ILL_FORMED);
      int file = t[eq - 2], rank = t[eq - 1];
      return put(out, file, rank - forward(), file, rank);
    }
  }
  if (x == NONE) dest = {t[t.size() - 2], t[t.size() - 1], t.substr(0, t.size() - 2)};
  if (dest.prefix.size() > MAX_PREFIX) return fail(out, SAN_ILL_FORMED);
  if (!dest.prefix.empty() && dest.prefix[0] >= 'a' && dest.prefix[0] <= 'z') return pawn_capture(dest, out);
  piece_move(dest, out);
}

}  // namespace board
