// Move generation: pawns by square arithmetic with file tests, pieces from their attack sets.
#include "board/movegen.h"

#include "board/position.h"
#include "board/tables.h"

namespace board {

namespace {

// The slice being filled and the scores of its quiet moves, for one generation call.
int gen_ply = 0;
HistoryScores gen_history = nullptr;

// Every writer takes where the next entry goes and returns where the one after
// its last goes: a pointer passed along stays in a register, where one kept in
// memory would be stored and loaded again around every entry. ply_end is written
// once at the end, for the same reason.
MoveEntry* const StackEnd = move_stack + MOVE_STACK_SIZE;

inline MoveEntry* push_entry(MoveEntry* out, int from, int to, int promote, int flags, int score) {
  if (out >= StackEnd) return out;  // never overrun; no real line of play gets here
  out->move = pack_move(from, to, promote, flags);
  out->score = score;
  return out + 1;
}

inline int capture_score_at(int from, int to) {
  return capture_score(position.board[to].piece, position.board[from].piece);
}
inline int quiet_score(int from, int to) { return gen_history != nullptr ? gen_history[from * 64 + to] : 0; }

MoveEntry* add_promotions(MoveEntry* out, int from, int to, int flags) {
  for (int piece = KNIGHT; piece <= QUEEN; ++piece)
    out = push_entry(out, from, to, piece, flags | MF_PROMOTE, PROMOTION_SCORE_BASE + piece);
  return out;
}

// A pawn move; one to the last rank becomes the four promotions.
inline MoveEntry* add_pawn_move(MoveEntry* out, int from, int to, int flags) {
  bool last_rank = position.side_to_move == WHITE ? to > 55 : to < 8;
  if (last_rank) return add_promotions(out, from, to, flags);
  return push_entry(out, from, to, 0, flags,
                    (flags & MF_CAPTURE) ? capture_score_at(from, to) : quiet_score(from, to));
}

// A pawn on its own last rank can only come from a hand-made position: it has no moves.
constexpr Bitboard RANK_1 = 0xFFull, RANK_2 = 0xFFull << 8, RANK_7 = 0xFFull << 48, RANK_8 = 0xFFull << 56;
inline Bitboard movable_pawns(int side) { return pieces_of(PAWN, side) & ~(side == WHITE ? RANK_8 : RANK_1); }
// The pawns of the set one step from promoting.
inline Bitboard pawns_before_last_rank(int side, Bitboard pawns) {
  return pawns & (side == WHITE ? RANK_7 : RANK_2);
}

// The pawns of the set with something to take.
inline Bitboard capturing_pawns(int side, Bitboard pawns, Bitboard enemy) {
  constexpr Bitboard FILE_A = 0x0101010101010101ull, FILE_H = FILE_A << 7;
  return side == WHITE
             ? ((((pawns & ~FILE_A) << 7) & enemy) >> 7) | ((((pawns & ~FILE_H) << 9) & enemy) >> 9)
             : ((((pawns & ~FILE_A) >> 9) & enemy) << 9) | ((((pawns & ~FILE_H) >> 7) & enemy) << 7);
}

// Left capture first, then right: towards the a-file, then the h-file for White;
// Black's order is s - 9, then s - 7.
inline MoveEntry* pawn_captures(MoveEntry* out, Square s, int side, Bitboard enemy) {
  int f = file_of(s);
  int left = side == WHITE ? s + 7 : s - 9;
  int right = side == WHITE ? s + 9 : s - 7;
  if (f != 0 && has(enemy, left)) out = add_pawn_move(out, s, left, MF_PAWN | MF_CAPTURE);
  if (f != 7 && has(enemy, right)) out = add_pawn_move(out, s, right, MF_PAWN | MF_CAPTURE);
  return out;
}

inline MoveEntry* pawn_pushes(MoveEntry* out, Square s, int side, Bitboard occ) {
  int step = side == WHITE ? 8 : -8;
  int start_rank = side == WHITE ? 1 : 6;
  if (has(occ, s + step)) return out;
  out = add_pawn_move(out, s, s + step, MF_PAWN);
  if (rank_of(s) == start_rank && !has(occ, s + 2 * step))
    out = add_pawn_move(out, s, s + 2 * step, MF_PAWN | MF_PAWN_DOUBLE);
  return out;
}

// Only an empty target with the enemy pawn behind it: a position edited by hand
// could name any square, and unmaking such a capture would lose a piece.
[[gnu::noinline]] MoveEntry* en_passant_captures_to(MoveEntry* out, int side) {
  int e = position.ep_square;
  if (!on_board(e) || !is_empty(e)) return out;
  int behind = side == WHITE ? e - 8 : e + 8;
  if (!on_board(behind) || position.board[behind].piece != PAWN ||
      position.board[behind].colour != (side ^ 1))
    return out;
  int first = side == WHITE ? e - 9 : e + 7;
  int second = side == WHITE ? e - 7 : e + 9;
  auto own_pawn = [side](int s) {
    return on_board(s) && position.board[s].piece == PAWN && position.board[s].colour == side;
  };
  if (file_of(e) != 0 && own_pawn(first))
    out = push_entry(out, first, e, 0, MF_PAWN | MF_EN_PASSANT | MF_CAPTURE, capture_score_at(first, e));
  if (file_of(e) != 7 && own_pawn(second))
    out = push_entry(out, second, e, 0, MF_PAWN | MF_EN_PASSANT | MF_CAPTURE, capture_score_at(second, e));
  return out;
}

// Most positions have no en-passant square: only the others pay for a call.
inline MoveEntry* en_passant_captures(MoveEntry* out, int side) {
  return position.ep_square == NO_SQUARE ? out : en_passant_captures_to(out, side);
}

// Knight and king: one step per direction, in the ray tables' direction order.
inline MoveEntry* step_moves(MoveEntry* out, Square s, const int8_t* steps, int count, int side) {
  // Every step is written and kept unless it lands on an own piece: whether it
  // takes, and so which flag and score it gets, is chosen without a branch.
  if (out + count > StackEnd) return out;
  for (int k = 0; k < count; ++k) {
    int t = steps[k];
    int c = position.board[t].colour;
    bool takes = c != NO_COLOUR;
    out->move = pack_move(s, t, 0, takes ? MF_CAPTURE : 0);
    out->score = takes ? capture_score_at(s, t) : quiet_score(s, t);
    out += c != side;
  }
  return out;
}

// The capture of the piece on s along direction d, if one of `hits` (its targets)
// lies that way: the first blocker only.
inline MoveEntry* ray_capture(MoveEntry* out, Square s, int d, Bitboard hits) {
  Bitboard hit = hits & AttackTables.ray[d][s];
  if (hit == 0) return out;
  Square t = lsb(hit);
  return push_entry(out, s, t, 0, MF_CAPTURE, capture_score_at(s, t));
}

// Slider directions first..last of a piece whose whole reach (up to and including
// the first blocker of each line) is `reach`: each direction walked outward, its
// empty squares in order and then the blocker when it is an enemy, as a
// step-by-step ray walk meets them.
inline MoveEntry* line_moves(MoveEntry* out, Square s, int first, int last, Bitboard reach, Bitboard occ,
                             Bitboard enemy) {
  Bitboard hits = reach & enemy;
  for (int d = first; d <= last; ++d) {
    Bitboard ray = AttackTables.ray[d][s];
    Bitboard quiet = reach & ray & ~occ;
    if (direction_rises(d))
      while (quiet) {
        Square t = pop_lsb(quiet);
        out = push_entry(out, s, t, 0, 0, quiet_score(s, t));
      }
    else
      while (quiet) {
        Square t = pop_msb(quiet);
        out = push_entry(out, s, t, 0, 0, quiet_score(s, t));
      }
    out = ray_capture(out, s, d, hits);
  }
  return out;
}

// The pieces of the set (all above a pawn, of the side to move) in square order,
// each with its directions in table order.
MoveEntry* piece_moves(MoveEntry* out, Bitboard pieces) {
  int side = position.side_to_move;
  Bitboard occ = occupied();
  Bitboard enemy = position.by_colour[side ^ 1];
  while (pieces) {
    Square s = pop_lsb(pieces);
    switch (position.board[s].piece) {
      case KNIGHT:
        out = step_moves(out, s, AttackTables.knight_steps[s], AttackTables.knight_count[s], side);
        break;
      case BISHOP: out = line_moves(out, s, 4, 7, bishop_attacks(s, occ), occ, enemy); break;
      case ROOK: out = line_moves(out, s, 0, 3, rook_attacks(s, occ), occ, enemy); break;
      case QUEEN:
        out = line_moves(out, s, 0, 7, rook_attacks(s, occ) | bishop_attacks(s, occ), occ, enemy);
        break;
      case KING:
        out = step_moves(out, s, AttackTables.king_steps[s], AttackTables.king_count[s], side);
        break;
      default: break;
    }
  }
  return out;
}

// The captures `hits` (two or more) of the piece on s, in the order piece_moves
// meets them: by direction, in the ray tables' order (a knight's steps and a
// king's included). Each target is filed under its direction, and the
// directions are then read out in order: the work follows the few targets, not
// the eight directions.
MoveEntry* captures_in_move_order(MoveEntry* out, Square s, Bitboard hits) {
  const int8_t* direction_of =
      position.board[s].piece == KNIGHT ? AttackTables.knight_direction[s] : AttackTables.line_direction[s];
  Square target_in[LINE_DIRECTIONS];
  unsigned directions = 0;
  do {
    Square t = pop_lsb(hits);
    int d = direction_of[t] & 7;  // every target lies in one of the directions
    target_in[d] = t;
    directions |= 1u << d;
  } while (hits);
  do {
    Square t = target_in[__builtin_ctz(directions)];
    directions &= directions - 1;
    out = push_entry(out, s, t, 0, MF_CAPTURE, capture_score_at(s, t));
  } while (directions);
  return out;
}

// The captures of each piece of the set, in square order and each piece's own
// direction order, as piece_moves lists them. The pieces are first looked
// at kind by kind, each kind with its own reach, and what each can take is kept
// by square; most then have one capture, which needs no direction order.
Bitboard pieces_that_capture(Bitboard pieces, Bitboard occ, Bitboard enemy, Bitboard (&hits_of)[64]) {
  const Bitboard* p = position.by_piece;
  Bitboard found = 0;
  auto keep = [&](Square s, Bitboard hits) {
    hits_of[s] = hits;
    found |= bit(s) & -static_cast<Bitboard>(hits != 0);
  };
  for (Bitboard b = pieces & p[KNIGHT]; b;) {
    Square s = pop_lsb(b);
    keep(s, AttackTables.knight[s] & enemy);
  }
  for (Bitboard b = pieces & p[BISHOP]; b;) {
    Square s = pop_lsb(b);
    keep(s, bishop_attacks(s, occ) & enemy);
  }
  for (Bitboard b = pieces & p[ROOK]; b;) {
    Square s = pop_lsb(b);
    keep(s, rook_attacks(s, occ) & enemy);
  }
  for (Bitboard b = pieces & p[QUEEN]; b;) {
    Square s = pop_lsb(b);
    keep(s, (rook_attacks(s, occ) | bishop_attacks(s, occ)) & enemy);
  }
  for (Bitboard b = pieces & p[KING]; b;) {
    Square s = pop_lsb(b);
    keep(s, AttackTables.king[s] & enemy);
  }
  return found;
}

MoveEntry* piece_captures(MoveEntry* out, Bitboard pieces) {
  int side = position.side_to_move;
  Bitboard occ = occupied(), enemy = position.by_colour[side ^ 1];
  Bitboard hits_of[64];  // read only for the squares found, each written first
  for (Bitboard found = pieces_that_capture(pieces, occ, enemy, hits_of); found;) {
    Square s = pop_lsb(found);
    Bitboard hits = hits_of[s];
    if ((hits & (hits - 1)) == 0) {
      Square t = lsb(hits);
      out = push_entry(out, s, t, 0, MF_CAPTURE, capture_score_at(s, t));
      continue;
    }
    out = captures_in_move_order(out, s, hits);
  }
  return out;
}

MoveEntry* castling_candidates(MoveEntry* out) {
  int rights = position.castle_rights;
  if (position.side_to_move == WHITE) {
    if (rights & CASTLE_WHITE_SHORT) out = push_entry(out, 4, 6, 0, MF_CASTLE, quiet_score(4, 6));
    if (rights & CASTLE_WHITE_LONG) out = push_entry(out, 4, 2, 0, MF_CASTLE, quiet_score(4, 2));
  } else {
    if (rights & CASTLE_BLACK_SHORT) out = push_entry(out, 60, 62, 0, MF_CASTLE, quiet_score(60, 62));
    if (rights & CASTLE_BLACK_LONG) out = push_entry(out, 60, 58, 0, MF_CASTLE, quiet_score(60, 58));
  }
  return out;
}

// Where a generation call's first entry goes.
MoveEntry* begin_generation(int ply, HistoryScores history) {
  gen_ply = ply;
  gen_history = history;
  return move_stack + ply_begin[ply];
}

void end_generation(const MoveEntry* out) {
  ply_end[gen_ply] = static_cast<int>(out - move_stack);
  ply_begin[gen_ply + 1] = ply_end[gen_ply];
}

}  // namespace

void generate_moves(int ply_index, HistoryScores history) {
  MoveEntry* out = begin_generation(ply_index, history);
  int side = position.side_to_move;
  Bitboard occ = occupied(), enemy = position.by_colour[side ^ 1];
  for (Bitboard pawns = movable_pawns(side); pawns;) {
    Square s = pop_lsb(pawns);
    out = pawn_captures(out, s, side, enemy);
    out = pawn_pushes(out, s, side, occ);
  }
  out = en_passant_captures(out, side);
  out = piece_moves(out, position.by_colour[side] & ~position.by_piece[PAWN]);
  out = castling_candidates(out);
  end_generation(out);
}

namespace {

MoveEntry* list_captures(MoveEntry* out) {
  int side = position.side_to_move;
  Bitboard enemy = position.by_colour[side ^ 1];
  // Only pawns with something to take are visited, still in square order.
  for (Bitboard b = capturing_pawns(side, movable_pawns(side), enemy); b;)
    out = pawn_captures(out, pop_lsb(b), side, enemy);
  out = piece_captures(out, position.by_colour[side] & ~position.by_piece[PAWN]);
  return en_passant_captures(out, side);
}

}  // namespace

void generate_captures(int ply_index) { end_generation(list_captures(begin_generation(ply_index, nullptr))); }

bool queen_capture_first(int ply_index, MoveEntry& first) {
  int side = position.side_to_move, other = side ^ 1;
  const Bitboard* p = position.by_piece;
  Bitboard queens = pieces_of(QUEEN, other), kings = pieces_of(KING, other);
  if (queens == 0 || (queens & (queens - 1)) != 0 || kings == 0 || (kings & (kings - 1)) != 0) return false;
  Bitboard pawns = movable_pawns(side);
  if (pawns_before_last_rank(side, pawns) != 0) return false;
  Square q = lsb(queens);
  Bitboard mine = position.by_colour[side];
  // The least valuable taker first; of several, the first listed: pawns and
  // pieces are both listed in square order, each with one capture onto q.
  int attacker = PAWN;
  Bitboard takers = AttackTables.pawn[other][q] & pawns;
  if (takers == 0) {
    attacker = KNIGHT;
    takers = AttackTables.knight[q] & p[KNIGHT] & mine;
  }
  if (takers == 0) {
    Bitboard occ = occupied();
    Bitboard diagonal = bishop_attacks(q, occ) & mine, straight = rook_attacks(q, occ) & mine;
    if ((takers = diagonal & p[BISHOP]) != 0) attacker = BISHOP;
    else if ((takers = straight & p[ROOK]) != 0) attacker = ROOK;
    else if ((takers = (diagonal | straight) & p[QUEEN]) != 0) attacker = QUEEN;
    else if ((takers = AttackTables.king[q] & p[KING] & mine) != 0) attacker = KING;
    else return false;
  }
  Square from = lsb(takers);
  first.move = pack_move(from, q, 0, attacker == PAWN ? MF_PAWN | MF_CAPTURE : MF_CAPTURE);
  first.score = capture_score(QUEEN, attacker);
  ply_end[ply_index] = ply_begin[ply_index];
  ply_begin[ply_index + 1] = ply_begin[ply_index];
  return true;
}

// In generate_moves' relative order: pawn by pawn its captures, then its push
// when that promotes; en passant; the pieces' captures.
void generate_captures_and_promotions(int ply_index) {
  MoveEntry* out = begin_generation(ply_index, nullptr);
  int side = position.side_to_move;
  Bitboard occ = occupied(), enemy = position.by_colour[side ^ 1];
  Bitboard pawns = movable_pawns(side);
  Bitboard promoting = pawns_before_last_rank(side, pawns) & ~(side == WHITE ? occ >> 8 : occ << 8);
  for (Bitboard b = capturing_pawns(side, pawns, enemy) | promoting; b;) {
    Square s = pop_lsb(b);
    out = pawn_captures(out, s, side, enemy);
    if (has(promoting, s)) out = pawn_pushes(out, s, side, occ);
  }
  out = en_passant_captures(out, side);
  out = piece_captures(out, position.by_colour[side] & ~position.by_piece[PAWN]);
  end_generation(out);
}

int quiet_moves_listed_first() {
  int side = position.side_to_move;
  Bitboard occ = occupied(), enemy = position.by_colour[side ^ 1];
  int step = side == WHITE ? 8 : -8;
  int start_rank = side == WHITE ? 1 : 6;
  int n = 0;
  for (Bitboard pawns = movable_pawns(side); pawns;) {
    Square s = pop_lsb(pawns);
    if (AttackTables.pawn[side][s] & enemy) return n;
    Square ahead = s + step;
    if (has(occ, ahead)) continue;
    if (side == WHITE ? ahead > 55 : ahead < 8) return n;
    ++n;
    if (rank_of(s) == start_rank && !has(occ, ahead + step)) ++n;
  }
  return n;
}

// A square's moves come out of generate_moves together and in this same order
// (pawn moves, en passant, piece moves, castling), so filtering by the square here
// keeps their relative order.
void generate_moves_from(int ply_index, Square from) {
  MoveEntry* out = begin_generation(ply_index, nullptr);
  int side = position.side_to_move;
  Bitboard own = position.by_colour[side] & bit(from);
  if (movable_pawns(side) & own) {
    out = pawn_captures(out, from, side, position.by_colour[side ^ 1]);
    out = pawn_pushes(out, from, side, occupied());
  }
  MoveEntry* first = out;
  out = en_passant_captures(out, side);
  MoveEntry* kept = first;
  for (MoveEntry* e = first; e < out; ++e)
    if (from_square(e->move) == from) *kept++ = *e;
  out = piece_moves(kept, own & ~position.by_piece[PAWN]);
  if (from == (side == WHITE ? 4 : 60)) out = castling_candidates(out);
  end_generation(out);
}

}  // namespace board
