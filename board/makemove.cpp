// make_move / unmake_move with an undo record per move, and the repetition walk.
#include "board/makemove.h"

#include <cassert>

#include "board/attack.h"
#include "board/bitboard.h"
#include "board/position.h"
#include "board/zobrist.h"

namespace board {

namespace {

struct CastleRule {
  Square king_to;
  Square king_home;
  Square empty[3];
  int empty_count;
  Square safe[2];
  Square rook_from, rook_to;
};

constexpr CastleRule CastleRules[4] = {
    {6, 4, {5, 6, 0}, 2, {5, 6}, 7, 5},
    {2, 4, {1, 2, 3}, 3, {2, 3}, 0, 3},
    {62, 60, {61, 62, 0}, 2, {61, 62}, 63, 61},
    {58, 60, {57, 58, 59}, 3, {58, 59}, 56, 59},
};

const CastleRule* castle_rule(Square king_to) {
  for (const CastleRule& r : CastleRules)
    if (r.king_to == king_to) return &r;
  return nullptr;
}

bool holds(Square s, int piece, int colour) {
  return position.board[s].piece == piece && position.board[s].colour == colour;
}

// Checks every castling condition and moves the rook; false leaves the board as it was.
// Rights may disagree with the board after a hand-made set-up, so king and rook
// must stand on their home squares too.
bool castle_rook(Square king_to) {
  const CastleRule* r = castle_rule(king_to);
  int side = position.side_to_move;
  if (r == nullptr || !holds(r->king_home, KING, side) || !holds(r->rook_from, ROOK, side)) return false;
  if (king_in_check(side)) return false;
  for (int i = 0; i < r->empty_count; ++i)
    if (!is_empty(r->empty[i])) return false;
  for (Square s : r->safe)
    if (square_attacked(s, position.other_side)) return false;
  set_square(r->rook_to, position.board[r->rook_from].piece, position.board[r->rook_from].colour);
  empty_square(r->rook_from);
  return true;
}

void push_record(Move m) {
  UndoRecord& rec = position.history[position.history_count];
  rec.move = m;
  rec.captured = position.board[to_square(m)].piece;
  rec.castle_rights = position.castle_rights;
  rec.ep_square = position.ep_square;
  rec.halfmove_clock = position.halfmove_clock;
  rec.position_key = position.position_key;
  ++position.history_count;
}

}  // namespace

int make_move(Move m) {
  if (position.history_count < 0 || position.history_count >= HISTORY_SIZE) return 0;
  int from = from_square(m), to = to_square(m), flags = move_flags(m);
  int side = position.side_to_move;
  if ((flags & MF_CASTLE) && !castle_rook(to)) return 0;
  // Taken before the board changes: only what the move changes is XORed in and out.
  HashKey next_key = key_after_move(m);

  push_record(m);
  position.ep_square = (flags & MF_PAWN_DOUBLE) ? (side == WHITE ? to - 8 : to + 8) : NO_SQUARE;
  position.castle_rights &= CastleMask[from] & CastleMask[to];
  if (flags & (MF_CAPTURE | MF_PAWN)) position.halfmove_clock = 0;
  else ++position.halfmove_clock;

  int moved = (flags & MF_PROMOTE) ? promote_piece(m) : position.board[from].piece;
  set_square(to, moved, position.board[from].colour);
  empty_square(from);
  if (flags & MF_EN_PASSANT) empty_square(side == WHITE ? to - 8 : to + 8);

  position.side_to_move ^= 1;
  position.other_side ^= 1;
  if (king_in_check(position.other_side)) {
    unmake_move();
    return 0;
  }
  position.position_key = next_key;
  assert(position.position_key == compute_key());
  assert(derived_state_consistent());
  return 1;
}

void unmake_move() {
  if (position.history_count < 1 || position.history_count <= position.history_floor) return;
  position.side_to_move ^= 1;
  position.other_side ^= 1;
  --position.history_count;
  const UndoRecord& r = position.history[position.history_count];
  position.halfmove_clock = r.halfmove_clock;
  position.castle_rights = r.castle_rights;
  position.position_key = r.position_key;
  position.ep_square = r.ep_square;

  int from = from_square(r.move), to = to_square(r.move), flags = move_flags(r.move);
  int side = position.side_to_move;
  int piece = (flags & MF_PROMOTE) ? static_cast<int>(PAWN) : position.board[to].piece;
  set_square(from, piece, side);
  if (flags & MF_CAPTURE)
    set_square(to, r.captured, r.captured == EMPTY ? static_cast<int>(NO_COLOUR) : position.other_side);
  else empty_square(to);
  if (flags & MF_CASTLE) {
    const CastleRule* rule = castle_rule(to);
    if (rule != nullptr) {
      set_square(rule->rook_from, ROOK, side);
      empty_square(rule->rook_to);
    }
  }
  if (flags & MF_EN_PASSANT) {
    empty_square(position.ep_square);
    set_square(side == BLACK ? position.ep_square + 8 : position.ep_square - 8, PAWN, position.other_side);
  }
}

int repetition_count() {
  if (position.halfmove_clock <= 3) return 0;
  int counter[64] = {};
  int d = 0, r = 0;
  int lowest = position.history_count - position.halfmove_clock - 1;
  if (lowest < position.history_floor) lowest = position.history_floor;
  if (lowest < 0) lowest = 0;
  for (int i = position.history_count - 1; i >= lowest; --i) {
    Move m = position.history[i].move;
    d += ++counter[from_square(m)] == 0 ? -1 : 1;
    d += --counter[to_square(m)] == 0 ? -1 : 1;
    if (d == 0) ++r;
  }
  return r;
}

int move_is_legal(Move m) {
  if (position.history_count < 0 || position.history_count >= HISTORY_SIZE) return 0;
  int flags = move_flags(m);
  if (flags & MF_CASTLE) return try_move(m);
  int from = from_square(m), to = to_square(m);
  int side = position.side_to_move;
  Bitboard vacated = bit(from);
  if (flags & MF_EN_PASSANT) vacated |= bit(side == WHITE ? to - 8 : to + 8);
  Bitboard own = (position.by_colour[side] & ~vacated) | bit(to);
  Bitboard them = position.by_colour[side ^ 1] & ~vacated & ~bit(to);
  Bitboard kings = pieces_of(KING, side);
  if (position.board[from].piece == KING) kings = (kings & ~bit(from)) | bit(to);
  if (kings == 0) return 1;
  return square_attacked_by(lsb(kings), side ^ 1, them, own | them) ? 0 : 1;
}

HashKey key_after_move(Move m) {
  int from = from_square(m), to = to_square(m), flags = move_flags(m);
  int side = position.side_to_move;
  int piece = position.board[from].piece, captured = position.board[to].piece;
  if (piece == EMPTY) return position.position_key;
  int rights = position.castle_rights & CastleMask[from] & CastleMask[to];
  int ep = (flags & MF_PAWN_DOUBLE) ? (side == WHITE ? to - 8 : to + 8) : NO_SQUARE;
  HashKey k = position.position_key ^ KeyTables.side;
  k ^= KeyTables.castle[position.castle_rights & 15] ^ KeyTables.castle[rights & 15];
  k ^= ep_key(position.ep_square) ^ ep_key(ep);
  k ^= piece_key(piece, side, from) ^ piece_key((flags & MF_PROMOTE) ? promote_piece(m) : piece, side, to);
  if (captured != EMPTY) k ^= piece_key(captured, side ^ 1, to);
  if (flags & MF_EN_PASSANT) k ^= piece_key(PAWN, side ^ 1, side == WHITE ? to - 8 : to + 8);
  if (flags & MF_CASTLE) {
    const CastleRule* rule = castle_rule(to);
    if (rule != nullptr) k ^= piece_key(ROOK, side, rule->rook_from) ^ piece_key(ROOK, side, rule->rook_to);
  }
  return k;
}

int try_move(Move m) {
  int legal = make_move(m);
  if (legal == 1) unmake_move();
  return legal;
}

}  // namespace board
