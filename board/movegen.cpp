// Move generation: pawns by square arithmetic with file tests, pieces by ray walks.
#include "board/movegen.h"

#include "board/position.h"
#include "board/tables.h"

namespace board {

namespace {

// The slice being filled and the scores of its quiet moves, for one generation call.
int gen_ply = 0;
HistoryScores gen_history = nullptr;

inline int ply() { return gen_ply; }

void add_move(int from, int to, int flags);

void push_entry(int from, int to, int promote, int flags, int score) {
  int& end = ply_end[ply()];
  if (end >= MOVE_STACK_SIZE) return;  // never overrun; no real line of play gets here
  move_stack[end].move = pack_move(from, to, promote, flags);
  move_stack[end].score = score;
  ++end;
}

// A pawn on its own last rank can only come from a hand-made position: it has no moves.
bool pawn_can_move(Square s, int side) { return side == WHITE ? rank_of(s) != 7 : rank_of(s) != 0; }

void pawn_captures(Square s, int side) {
  int f = file_of(s);
  int enemy = side ^ 1;
  int left = side == WHITE ? s + 7 : s - 9;
  int right = side == WHITE ? s + 9 : s - 7;
  if (f != 0 && position.board[left].colour == enemy) add_move(s, left, MF_PAWN | MF_CAPTURE);
  if (f != 7 && position.board[right].colour == enemy) add_move(s, right, MF_PAWN | MF_CAPTURE);
}

void pawn_pushes(Square s, int side) {
  int step = side == WHITE ? 8 : -8;
  int start_rank = side == WHITE ? 1 : 6;
  if (!is_empty(s + step)) return;
  add_move(s, s + step, MF_PAWN);
  if (rank_of(s) == start_rank && is_empty(s + 2 * step)) add_move(s, s + 2 * step, MF_PAWN | MF_PAWN_DOUBLE);
}

// Only an empty target with the enemy pawn behind it: a position edited by hand
// could name any square, and unmaking such a capture would lose a piece.
void en_passant_captures(int side) {
  int e = position.ep_square;
  if (!on_board(e) || !is_empty(e)) return;
  int behind = side == WHITE ? e - 8 : e + 8;
  if (!on_board(behind) || position.board[behind].piece != PAWN ||
      position.board[behind].colour != (side ^ 1))
    return;
  int first = side == WHITE ? e - 9 : e + 7;
  int second = side == WHITE ? e - 7 : e + 9;
  auto own_pawn = [side](int s) {
    return on_board(s) && position.board[s].piece == PAWN && position.board[s].colour == side;
  };
  if (file_of(e) != 0 && own_pawn(first)) add_move(first, e, MF_PAWN | MF_EN_PASSANT | MF_CAPTURE);
  if (file_of(e) != 7 && own_pawn(second)) add_move(second, e, MF_PAWN | MF_EN_PASSANT | MF_CAPTURE);
}

void piece_moves(bool captures_only) {
  int side = position.side_to_move;
  for (Square s = 0; s < 64; ++s) {
    const BoardSquare& sq = position.board[s];
    if (sq.colour != side || sq.piece <= PAWN || sq.piece > KING) continue;
    for (int d = 0; d < DirectionCount[sq.piece]; ++d) {
      for (int k = 0; k < 7; ++k) {
        int t = ray(sq.piece, s, d, k);
        if (t == RAY_END) break;
        int c = position.board[t].colour;
        if (c == side) break;
        if (c != NO_COLOUR) {
          add_move(s, t, MF_CAPTURE);
          break;
        }
        if (!captures_only) add_move(s, t, 0);
      }
    }
  }
}

void castling_candidates() {
  int rights = position.castle_rights;
  if (position.side_to_move == WHITE) {
    if (rights & CASTLE_WHITE_SHORT) add_move(4, 6, MF_CASTLE);
    if (rights & CASTLE_WHITE_LONG) add_move(4, 2, MF_CASTLE);
  } else {
    if (rights & CASTLE_BLACK_SHORT) add_move(60, 62, MF_CASTLE);
    if (rights & CASTLE_BLACK_LONG) add_move(60, 58, MF_CASTLE);
  }
}

void add_promotions(int from, int to, int flags) {
  for (int piece = KNIGHT; piece <= QUEEN; ++piece)
    push_entry(from, to, piece, flags | MF_PROMOTE, PROMOTION_SCORE_BASE + piece);
}

void add_move(int from, int to, int flags) {
  bool last_rank = position.side_to_move == WHITE ? to > 55 : to < 8;
  if ((flags & MF_PAWN) && last_rank) {
    add_promotions(from, to, flags);
    return;
  }
  int quiet = gen_history != nullptr ? gen_history[from * 64 + to] : 0;
  int score = (flags & MF_CAPTURE)
                  ? CAPTURE_SCORE_BASE + 10 * position.board[to].piece - position.board[from].piece
                  : quiet;
  push_entry(from, to, 0, flags, score);
}

void begin_generation(int ply, HistoryScores history) {
  gen_ply = ply;
  gen_history = history;
  ply_end[ply] = ply_begin[ply];
}

}  // namespace

void generate_moves(int ply_index, HistoryScores history) {
  begin_generation(ply_index, history);
  int side = position.side_to_move;
  for (Square s = 0; s < 64; ++s) {
    const BoardSquare& sq = position.board[s];
    if (sq.piece != PAWN || sq.colour != side || !pawn_can_move(s, side)) continue;
    pawn_captures(s, side);
    pawn_pushes(s, side);
  }
  en_passant_captures(side);
  piece_moves(false);
  castling_candidates();
  ply_begin[ply() + 1] = ply_end[ply()];
}

void generate_captures(int ply_index) {
  begin_generation(ply_index, nullptr);
  int side = position.side_to_move;
  for (Square s = 0; s < 64; ++s) {
    const BoardSquare& sq = position.board[s];
    if (sq.piece == PAWN && sq.colour == side && pawn_can_move(s, side)) pawn_captures(s, side);
  }
  piece_moves(true);
  en_passant_captures(side);
  ply_begin[ply() + 1] = ply_end[ply()];
}

}  // namespace board
