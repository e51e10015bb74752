// Move generation: pawns by square arithmetic with file tests, pieces from their attack sets.
#include "board/movegen.h"

#include "board/position.h"
#include "board/tables.h"

namespace board {

namespace {

// The slice being filled and the scores of its quiet moves, for one generation call.
int gen_ply = 0;
HistoryScores gen_history = nullptr;

// Where the next entry goes; ply_end is written once at the end, since its
// entries share a type with the scores and would be reloaded after every write.
MoveEntry* cursor = move_stack;
MoveEntry* const StackEnd = move_stack + MOVE_STACK_SIZE;

inline int ply() { return gen_ply; }

inline void push_entry(int from, int to, int promote, int flags, int score) {
  if (cursor >= StackEnd) return;  // never overrun; no real line of play gets here
  cursor->move = pack_move(from, to, promote, flags);
  cursor->score = score;
  ++cursor;
}

inline int capture_score(int from, int to) {
  return CAPTURE_SCORE_BASE + 10 * position.board[to].piece - position.board[from].piece;
}
inline int quiet_score(int from, int to) { return gen_history != nullptr ? gen_history[from * 64 + to] : 0; }

void add_promotions(int from, int to, int flags) {
  for (int piece = KNIGHT; piece <= QUEEN; ++piece)
    push_entry(from, to, piece, flags | MF_PROMOTE, PROMOTION_SCORE_BASE + piece);
}

// A pawn move; one to the last rank becomes the four promotions.
inline void add_pawn_move(int from, int to, int flags) {
  bool last_rank = position.side_to_move == WHITE ? to > 55 : to < 8;
  if (last_rank) {
    add_promotions(from, to, flags);
    return;
  }
  push_entry(from, to, 0, flags, (flags & MF_CAPTURE) ? capture_score(from, to) : quiet_score(from, to));
}

// A pawn on its own last rank can only come from a hand-made position: it has no moves.
constexpr Bitboard RANK_1 = 0xFFull, RANK_8 = 0xFFull << 56;
inline Bitboard movable_pawns(int side) { return pieces_of(PAWN, side) & ~(side == WHITE ? RANK_8 : RANK_1); }

// Left capture first, then right: towards the a-file, then the h-file for White;
// Black's order is s - 9, then s - 7.
inline void pawn_captures(Square s, int side, Bitboard enemy) {
  int f = file_of(s);
  int left = side == WHITE ? s + 7 : s - 9;
  int right = side == WHITE ? s + 9 : s - 7;
  if (f != 0 && (enemy & bit(left))) add_pawn_move(s, left, MF_PAWN | MF_CAPTURE);
  if (f != 7 && (enemy & bit(right))) add_pawn_move(s, right, MF_PAWN | MF_CAPTURE);
}

inline void pawn_pushes(Square s, int side, Bitboard occ) {
  int step = side == WHITE ? 8 : -8;
  int start_rank = side == WHITE ? 1 : 6;
  if (occ & bit(s + step)) return;
  add_pawn_move(s, s + step, MF_PAWN);
  if (rank_of(s) == start_rank && !(occ & bit(s + 2 * step)))
    add_pawn_move(s, s + 2 * step, MF_PAWN | MF_PAWN_DOUBLE);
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
  if (file_of(e) != 0 && own_pawn(first))
    push_entry(first, e, 0, MF_PAWN | MF_EN_PASSANT | MF_CAPTURE, capture_score(first, e));
  if (file_of(e) != 7 && own_pawn(second))
    push_entry(second, e, 0, MF_PAWN | MF_EN_PASSANT | MF_CAPTURE, capture_score(second, e));
}

// Knight and king: one step per direction, in the ray tables' direction order.
template <bool CapturesOnly>
inline void step_moves(Square s, const int8_t* steps, int count, int side) {
  if (CapturesOnly) {
    for (int k = 0; k < count; ++k) {
      int t = steps[k];
      if (position.board[t].colour == (side ^ 1)) push_entry(s, t, 0, MF_CAPTURE, capture_score(s, t));
    }
    return;
  }
  // Every step is written and kept unless it lands on an own piece: whether it
  // takes, and so which flag and score it gets, is chosen without a branch.
  if (cursor + count > StackEnd) return;
  for (int k = 0; k < count; ++k) {
    int t = steps[k];
    int c = position.board[t].colour;
    bool takes = c != NO_COLOUR;
    cursor->move = pack_move(s, t, 0, takes ? MF_CAPTURE : 0);
    cursor->score = takes ? capture_score(s, t) : quiet_score(s, t);
    cursor += c != side;
  }
}

// Slider directions first..last of a piece whose whole reach (up to and including
// the first blocker of each line) is `reach`: each direction walked outward, its
// empty squares in order and then the blocker when it is an enemy, as a
// step-by-step ray walk meets them.
template <bool CapturesOnly>
inline void line_moves(Square s, int first, int last, Bitboard reach, Bitboard occ, Bitboard enemy) {
  Bitboard hits = reach & enemy;
  if (CapturesOnly && !hits) return;
  for (int d = first; d <= last; ++d) {
    Bitboard ray = AttackTables.ray[d][s];
    if (!CapturesOnly) {
      Bitboard quiet = reach & ray & ~occ;
      if (direction_rises(d))
        while (quiet) {
          Square t = pop_lsb(quiet);
          push_entry(s, t, 0, 0, quiet_score(s, t));
        }
      else
        while (quiet) {
          Square t = pop_msb(quiet);
          push_entry(s, t, 0, 0, quiet_score(s, t));
        }
    }
    Bitboard hit = hits & ray;
    if (hit) {
      Square t = lsb(hit);
      push_entry(s, t, 0, MF_CAPTURE, capture_score(s, t));
    }
  }
}

// The pieces of the set (all above a pawn, of the side to move) in square order,
// each with its directions in table order.
template <bool CapturesOnly>
void piece_moves(Bitboard pieces) {
  int side = position.side_to_move;
  Bitboard occ = occupied();
  Bitboard enemy = position.by_colour[side ^ 1];
  while (pieces) {
    Square s = pop_lsb(pieces);
    switch (position.board[s].piece) {
      case KNIGHT:
        if (CapturesOnly && !(AttackTables.knight[s] & enemy)) break;
        step_moves<CapturesOnly>(s, AttackTables.knight_steps[s], AttackTables.knight_count[s], side);
        break;
      case BISHOP: line_moves<CapturesOnly>(s, 4, 7, bishop_attacks(s, occ), occ, enemy); break;
      case ROOK: line_moves<CapturesOnly>(s, 0, 3, rook_attacks(s, occ), occ, enemy); break;
      case QUEEN:
        line_moves<CapturesOnly>(s, 0, 7, rook_attacks(s, occ) | bishop_attacks(s, occ), occ, enemy);
        break;
      case KING:
        if (CapturesOnly && !(AttackTables.king[s] & enemy)) break;
        step_moves<CapturesOnly>(s, AttackTables.king_steps[s], AttackTables.king_count[s], side);
        break;
      default: break;
    }
  }
}

// The captures of each piece of the set, in square order and each piece's own
// direction order, as piece_moves<true> lists them. Reach is looked up the same way
// for every kind of piece, so the common cases (nothing or one thing to take) need
// no branch on the kind; a piece with several takes lists them direction by direction.
void piece_captures(Bitboard pieces) {
  int side = position.side_to_move;
  Bitboard occ = occupied(), enemy = position.by_colour[side ^ 1];
  while (pieces) {
    Square s = pop_lsb(pieces);
    Bitboard hits = piece_reach(position.board[s].piece, s, occ) & enemy;
    if (hits == 0) continue;
    if ((hits & (hits - 1)) == 0) {
      Square t = lsb(hits);
      push_entry(s, t, 0, MF_CAPTURE, capture_score(s, t));
      continue;
    }
    piece_moves<true>(bit(s));
  }
}

void castling_candidates() {
  int rights = position.castle_rights;
  if (position.side_to_move == WHITE) {
    if (rights & CASTLE_WHITE_SHORT) push_entry(4, 6, 0, MF_CASTLE, quiet_score(4, 6));
    if (rights & CASTLE_WHITE_LONG) push_entry(4, 2, 0, MF_CASTLE, quiet_score(4, 2));
  } else {
    if (rights & CASTLE_BLACK_SHORT) push_entry(60, 62, 0, MF_CASTLE, quiet_score(60, 62));
    if (rights & CASTLE_BLACK_LONG) push_entry(60, 58, 0, MF_CASTLE, quiet_score(60, 58));
  }
}

void begin_generation(int ply, HistoryScores history) {
  gen_ply = ply;
  gen_history = history;
  cursor = move_stack + ply_begin[ply];
}

void end_generation() {
  ply_end[ply()] = static_cast<int>(cursor - move_stack);
  ply_begin[ply() + 1] = ply_end[ply()];
}

}  // namespace

void generate_moves(int ply_index, HistoryScores history) {
  begin_generation(ply_index, history);
  int side = position.side_to_move;
  Bitboard occ = occupied(), enemy = position.by_colour[side ^ 1];
  for (Bitboard pawns = movable_pawns(side); pawns;) {
    Square s = pop_lsb(pawns);
    pawn_captures(s, side, enemy);
    pawn_pushes(s, side, occ);
  }
  en_passant_captures(side);
  piece_moves<false>(position.by_colour[side] & ~position.by_piece[PAWN]);
  castling_candidates();
  end_generation();
}

void generate_captures(int ply_index) {
  begin_generation(ply_index, nullptr);
  int side = position.side_to_move;
  Bitboard enemy = position.by_colour[side ^ 1];
  // Only pawns with something to take are visited, still in square order.
  constexpr Bitboard FILE_A = 0x0101010101010101ull, FILE_H = FILE_A << 7;
  Bitboard pawns = movable_pawns(side);
  Bitboard capturers =
      side == WHITE ? ((((pawns & ~FILE_A) << 7) & enemy) >> 7) | ((((pawns & ~FILE_H) << 9) & enemy) >> 9)
                    : ((((pawns & ~FILE_A) >> 9) & enemy) << 9) | ((((pawns & ~FILE_H) >> 7) & enemy) << 7);
  while (capturers) pawn_captures(pop_lsb(capturers), side, enemy);
  piece_captures(position.by_colour[side] & ~position.by_piece[PAWN]);
  en_passant_captures(side);
  end_generation();
}

// A square's moves come out of generate_moves together and in this same order
// (pawn moves, en passant, piece moves, castling), so filtering by the square here
// keeps their relative order.
void generate_moves_from(int ply_index, Square from) {
  begin_generation(ply_index, nullptr);
  int side = position.side_to_move;
  Bitboard own = position.by_colour[side] & bit(from);
  if (movable_pawns(side) & own) {
    pawn_captures(from, side, position.by_colour[side ^ 1]);
    pawn_pushes(from, side, occupied());
  }
  MoveEntry* first = cursor;
  en_passant_captures(side);
  MoveEntry* kept = first;
  for (MoveEntry* e = first; e < cursor; ++e)
    if (from_square(e->move) == from) *kept++ = *e;
  cursor = kept;
  piece_moves<false>(own & ~position.by_piece[PAWN]);
  if (from == (side == WHITE ? 4 : 60)) castling_candidates();
  end_generation();
}

}  // namespace board
