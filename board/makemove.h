// Making and unmaking moves: the one place where legality is decided.
#pragma once

#include "board/bitboard.h"
#include "board/types.h"

namespace board {

// What the side to move's king risks in the position in play, worked out once so
// that the moves tried there skip the attack test after being made when they cannot
// have exposed the king: not in check, the mover neither the king nor pinned to it,
// and no en passant or castling. Good until the position changes; the answers are
// the ones a test after every move gives.
struct KingGuard {
  // Squares whose pieces' moves are tested: the king's and its pinned pieces', or
  // every square when in check.
  Bitboard risky = ~Bitboard{0};
};
KingGuard king_guard();
// Whether m, under the guard, needs the attack test after being made; when not,
// a move as generated is legal without making it.
inline bool king_test_needed(const KingGuard& guard, Move m) {
  return has(guard.risky, from_square(m) & 63) || (move_flags(m) & (MF_EN_PASSANT | MF_CASTLE));
}

// The move must come from the generators for this position (or be a stored copy).
// Returns 1 when legal and made, 0 with the position untouched otherwise.
int make_move(Move m);
// The same, with the guard of the position in play.
int make_move(Move m, const KingGuard& guard);
// The same for a move whose resulting key the caller has worked out already, as
// key_after_move gives it: a depth-1 node has each leaf's key for its table slot.
int make_move(Move m, const KingGuard& guard, HashKey next_key);
// make_move for a capture generate_captures listed, in a search below which
// nothing reads the position key, the castling rights or the fifty-move counter:
// those are left as they stand, and only unmake_capture can take it back (its
// record holds nothing else).
int make_capture(Move m, const KingGuard& guard);
// unmake_move for the last move, made by make_capture: only what it changed.
void unmake_capture();
void unmake_move();
int repetition_count();
// After new square weights: the sums kept for taking back the moves of the
// history are worked out again, so that unmaking them gives the new sums.
void reweigh_history();
int try_move(Move m);
// What make_move would return for m, without making it: the mover's first king
// is tested against the square sets as the move would leave them. Castling is
// tried on the board.
int move_is_legal(Move m);
int move_is_legal(Move m, const KingGuard& guard);
// The key the position would have after m, without making it; exact for any move
// make_move accepts (a caller may use it for an illegal one as a mere guess).
HashKey key_after_move(Move m);

}  // namespace board
