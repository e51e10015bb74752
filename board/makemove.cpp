// make_move / unmake_move with an undo record per move, and the repetition walk.
#include "board/makemove.h"

#include <cassert>
#include <cstring>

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

// Every castling condition: rights may disagree with the board after a hand-made
// set-up, so king and rook must stand on their home squares too.
bool castling_allowed(const CastleRule* r, int side) {
  if (r == nullptr || !holds(r->king_home, KING, side) || !holds(r->rook_from, ROOK, side)) return false;
  if (king_in_check(side)) return false;
  for (int i = 0; i < r->empty_count; ++i)
    if (!is_empty(r->empty[i])) return false;
  for (Square s : r->safe)
    if (square_attacked(s, side ^ 1)) return false;
  return true;
}

Square en_passant_victim(Square to, int side) { return side == WHITE ? to - 8 : to + 8; }

// Whether the history can take one more record, as every move made needs.
bool history_has_room() { return position.history_count >= 0 && position.history_count < HISTORY_SIZE; }

// The rarer kinds of move, each checked against the board before anything changes.
bool special_move_playable(Move m, int side) {
  int from = from_square(m), to = to_square(m), flags = move_flags(m);
  if ((flags & MF_PROMOTE) && (promote_piece(m) < KNIGHT || promote_piece(m) > QUEEN)) return false;
  if (flags & MF_EN_PASSANT) {
    Square victim = en_passant_victim(to, side);
    if (!on_board(victim) || !is_empty(to) || !holds(victim, PAWN, side ^ 1)) return false;
  }
  if (flags & MF_CASTLE) {
    const CastleRule* r = castle_rule(to);
    return r != nullptr && from == r->king_home && castling_allowed(r, side);
  }
  return true;
}

// Whether the board can carry m out at all. Generated moves always can; anything
// else is refused before a byte changes, so a record never describes a move that
// its unmaking would get wrong. (A mover of the side to move is a piece, and the
// two squares differ since the target holds none of that side's.)
inline bool playable(Move m, int side) {
  int from = from_square(m), to = to_square(m);
  if ((from | to) >= 64) return false;
  if (position.board[from].colour != side || position.board[to].colour == side) return false;
  return !(move_flags(m) & (MF_PROMOTE | MF_EN_PASSANT | MF_CASTLE)) || special_move_playable(m, side);
}

// The part of m's key change that few moves have: castling, en passant, a double
// step, or any move where an en-passant square stands.
HashKey rare_key_change(Move m, int flags, int side) {
  int to = to_square(m);
  HashKey k = 0;
  int ep = (flags & MF_PAWN_DOUBLE) ? en_passant_victim(to, side) : NO_SQUARE;
  if (ep != position.ep_square) k ^= ep_key(position.ep_square) ^ ep_key(ep);
  if (flags & MF_EN_PASSANT) k ^= piece_key(PAWN, side ^ 1, en_passant_victim(to, side));
  const CastleRule* rule = (flags & MF_CASTLE) ? castle_rule(to) : nullptr;
  if (rule != nullptr) k ^= piece_key(ROOK, side, rule->rook_from) ^ piece_key(ROOK, side, rule->rook_to);
  return k;
}

// The key change of m for the position in play, given its mover and what it takes.
inline HashKey key_change(Move m, int piece, int captured) {
  int from = from_square(m), to = to_square(m), flags = move_flags(m);
  int side = position.side_to_move;
  int moved = (flags & MF_PROMOTE) ? promote_piece(m) : piece;
  const auto& keys = PieceKeysByCode.of;
  HashKey k = KeyTables.side ^ keys[piece][side][from] ^ keys[moved][side][to] ^ keys[captured][side ^ 1][to];
  int rights = position.castle_rights & CastleMask[from] & CastleMask[to];
  if (rights != position.castle_rights)
    k ^= KeyTables.castle[position.castle_rights & 15] ^ KeyTables.castle[rights & 15];
  if ((flags & (MF_PAWN_DOUBLE | MF_EN_PASSANT | MF_CASTLE)) || position.ep_square != NO_SQUARE)
    k ^= rare_key_change(m, flags, side);
  return k;
}

// The weight sums as they stood before each move of the history: taking a move
// back copies them back whole instead of undoing a sum per piece it moved.
int32_t sums_before[HISTORY_SIZE][2][WEIGHT_PLANES];

inline void save_sums() {
  std::memcpy(sums_before[position.history_count], position.weight_sums, sizeof position.weight_sums);
}

// The record of a capture make_capture makes: only what unmake_capture reads.
void push_capture_record(Move m, int captured) {
  save_sums();
  UndoRecord& rec = position.history[position.history_count];
  rec.move = m;
  rec.captured = captured;
  rec.ep_square = position.ep_square;
  ++position.history_count;
}

// The whole record, as unmake_move reads it.
void push_record(Move m, int captured) {
  UndoRecord& rec = position.history[position.history_count];
  rec.castle_rights = position.castle_rights;
  rec.halfmove_clock = position.halfmove_clock;
  rec.position_key = position.position_key;
  push_capture_record(m, captured);
}

void shift_piece(Square from, Square to, int piece, int colour) {
  remove_piece(from, piece, colour);
  put_piece(to, piece, colour);
}

// The squares m changes, for `side`, the side making it: what it takes, the mover
// (promoted), and en passant's pawn or castling's rook. This and restore_pieces
// are inlined into both makes and both unmakes: as calls they cost a few percent.
[[gnu::always_inline]] inline void move_pieces(Move m, int piece, int captured, int side) {
  int from = from_square(m), to = to_square(m), flags = move_flags(m), other = side ^ 1;
  if (captured != EMPTY) remove_piece(to, captured, other);
  remove_piece(from, piece, side);
  put_piece(to, (flags & MF_PROMOTE) ? promote_piece(m) : piece, side);
  if (flags & (MF_EN_PASSANT | MF_CASTLE)) {
    if (flags & MF_EN_PASSANT) remove_piece(en_passant_victim(to, side), PAWN, other);
    if (flags & MF_CASTLE) {
      const CastleRule* r = castle_rule(to);
      shift_piece(r->rook_from, r->rook_to, ROOK, side);
    }
  }
}

// move_pieces undone from the move's record, `side` being the side that made it;
// the record is the history's top one, just taken off, and the sums come back whole.
[[gnu::always_inline]] inline void restore_pieces(const UndoRecord& r, int side) {
  int from = from_square(r.move), to = to_square(r.move), flags = move_flags(r.move), other = side ^ 1;
  int piece = position.board[to].piece;
  remove_placing(to, piece, side);
  put_placing(from, (flags & MF_PROMOTE) ? static_cast<int>(PAWN) : piece, side);
  if (r.captured != EMPTY) put_placing(to, r.captured, other);
  if (flags & (MF_EN_PASSANT | MF_CASTLE)) {
    if (flags & MF_EN_PASSANT) put_placing(en_passant_victim(to, side), PAWN, other);
    if (flags & MF_CASTLE) {
      const CastleRule* rule = castle_rule(to);
      remove_placing(rule->rook_to, ROOK, side);
      put_placing(rule->rook_from, ROOK, side);
    }
  }
  std::memcpy(position.weight_sums, sums_before[position.history_count], sizeof position.weight_sums);
}

// The turn passes to the other side; false, with m taken back by `take_back`,
// when m left the king of `side` attacked.
template <typename TakeBack>
inline bool hand_over(Move m, const KingGuard& guard, int side, TakeBack take_back) {
  position.side_to_move = side ^ 1;
  position.other_side = side;
  if (king_test_needed(guard, m) && king_in_check(side)) {
    take_back();
    return false;
  }
  return true;
}

// The turn comes back and the last record is taken off the history. The side is
// read alone: flipping both fields at once, the compiler loads them as one word,
// which waits when the two stores that made the move are still on their way.
inline const UndoRecord& pop_record() {
  int side = position.side_to_move ^ 1;
  position.side_to_move = side;
  position.other_side = side ^ 1;
  --position.history_count;
  return position.history[position.history_count];
}

constexpr KingGuard TestEveryMove{};

}  // namespace

KingGuard king_guard() {
  // A move the guard passes is taken as legal without being made, so it must be
  // one make_move can make: not when the history has no room left.
  if (!history_has_room()) return TestEveryMove;
  int side = position.side_to_move;
  Bitboard kings = pieces_of(KING, side);
  if (kings == 0) return TestEveryMove;
  Bitboard pinned;
  Square k = lsb(kings);
  if (!pinned_unless_in_check(k, side, pinned)) return TestEveryMove;
  return KingGuard{pinned | bit(k)};
}

int make_move(Move m) { return make_move(m, TestEveryMove); }

namespace {

// make_move once the move is known to be playable and its key worked out.
[[gnu::always_inline]] inline int make_playable_move(Move m, const KingGuard& guard, HashKey next_key) {
  int side = position.side_to_move;
  int from = from_square(m), to = to_square(m), flags = move_flags(m);
  int piece = position.board[from].piece, captured = position.board[to].piece;

  push_record(m, captured);
  position.ep_square = (flags & MF_PAWN_DOUBLE) ? en_passant_victim(to, side) : NO_SQUARE;
  position.castle_rights &= CastleMask[from] & CastleMask[to];
  if (flags & (MF_CAPTURE | MF_PAWN)) position.halfmove_clock = 0;
  else ++position.halfmove_clock;

  move_pieces(m, piece, captured, side);
  if (!hand_over(m, guard, side, unmake_move)) return 0;
  position.position_key = next_key;
  assert(position.position_key == compute_key());
  assert(derived_state_consistent());
  return 1;
}

}  // namespace

int make_move(Move m, const KingGuard& guard) {
  if (!history_has_room() || !playable(m, position.side_to_move)) return 0;
  HashKey next_key = position.position_key ^
                     key_change(m, position.board[from_square(m)].piece, position.board[to_square(m)].piece);
  return make_playable_move(m, guard, next_key);
}

int make_move(Move m, const KingGuard& guard, HashKey next_key) {
  if (!history_has_room() || !playable(m, position.side_to_move)) return 0;
  return make_playable_move(m, guard, next_key);
}

int make_capture(Move m, const KingGuard& guard) {
  if (!history_has_room()) return 0;
  int side = position.side_to_move;
  int piece = position.board[from_square(m)].piece, captured = position.board[to_square(m)].piece;
  assert(playable(m, side) && (move_flags(m) & MF_CAPTURE) && !(move_flags(m) & MF_CASTLE));
  push_capture_record(m, captured);
  position.ep_square = NO_SQUARE;
  move_pieces(m, piece, captured, side);
  if (!hand_over(m, guard, side, unmake_capture)) return 0;
  assert(derived_state_consistent());
  return 1;
}

void unmake_capture() {
  const UndoRecord& r = pop_record();
  assert(position.history_count >= position.history_floor && (move_flags(r.move) & MF_CAPTURE));
  position.ep_square = r.ep_square;
  restore_pieces(r, position.side_to_move);
}

void unmake_move() {
  if (position.history_count < 1 || position.history_count <= position.history_floor) return;
  const UndoRecord& r = pop_record();
  position.halfmove_clock = r.halfmove_clock;
  position.castle_rights = r.castle_rights;
  position.position_key = r.position_key;
  position.ep_square = r.ep_square;
  restore_pieces(r, position.side_to_move);
}

void reweigh_history() {
  // Back to the first position that can be reached again, its sums worked out
  // from the board at every step, then forward again by the same moves, which
  // keep the sums as they go.
  static Move moves[HISTORY_SIZE];
  int n = 0;
  while (position.history_count >= 1 && position.history_count > position.history_floor) {
    moves[n++] = position.history[position.history_count - 1].move;
    unmake_move();
    refresh_derived_state();
  }
  while (n > 0) {
    [[maybe_unused]] int made = make_move(moves[--n]);
    assert(made == 1);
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

int move_is_legal(Move m, const KingGuard& guard) {
  if (king_test_needed(guard, m)) return move_is_legal(m);
  return history_has_room() && playable(m, position.side_to_move);
}

int move_is_legal(Move m) {
  if (!history_has_room() || !playable(m, position.side_to_move)) return 0;
  int flags = move_flags(m);
  if (flags & MF_CASTLE) return try_move(m);
  int from = from_square(m), to = to_square(m);
  int side = position.side_to_move;
  Bitboard vacated = bit(from);
  if (flags & MF_EN_PASSANT) vacated |= bit(en_passant_victim(to, side));
  Bitboard own = (position.by_colour[side] & ~vacated) | bit(to);
  Bitboard them = position.by_colour[side ^ 1] & ~vacated & ~bit(to);
  Bitboard kings = pieces_of(KING, side);
  if (position.board[from].piece == KING) kings = (kings & ~bit(from)) | bit(to);
  if (kings == 0) return 1;
  return square_attacked_by(lsb(kings), side ^ 1, them, own | them) ? 0 : 1;
}

HashKey key_after_move(Move m) {
  int from = from_square(m), to = to_square(m);
  if ((from | to) >= 64) return position.position_key;
  int piece = position.board[from].piece;
  if (piece == EMPTY) return position.position_key;
  return position.position_key ^ key_change(m, piece, position.board[to].piece);
}

int try_move(Move m) {
  int legal = make_move(m);
  if (legal == 1) unmake_move();
  return legal;
}

}  // namespace board
