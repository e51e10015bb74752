// Pseudo-legal move generation into the current ply's slice of the move stack,
// each move scored for ordering as it is written.
#pragma once

#include <cstdint>

#include "board/types.h"

namespace board {

struct MoveEntry;  // board/position.h

constexpr int PROMOTION_SCORE_BASE = 1000000;
constexpr int CAPTURE_SCORE_BASE = 100000;
// A capture's score by what it takes (EMPTY for en passant) and what takes it:
// the most valuable victim first, then the least valuable attacker.
constexpr int capture_score(int victim, int attacker) { return CAPTURE_SCORE_BASE + 10 * victim - attacker; }

// Quiet-move ordering scores, indexed from * 64 + to.
using HistoryScores = const int32_t*;

// Fill move_stack's slice of `ply` (and set where ply + 1 begins). Quiet moves are
// scored from `history`, or 0 without one. Requires ply + 1 <= MAX_PLY.
void generate_moves(int ply, HistoryScores history = nullptr);
void generate_captures(int ply);
// The entry that generate_captures' list would have selected first (its highest
// score, the first of equals) when that is the capture of the other side's only
// queen, told without listing: ply's slice is left empty. Only for a position
// reached by a legal move, where the side that made it has one king and that
// king stands unattacked, so nothing outranks taking the queen but a capture
// that promotes (then, as when the queen cannot be taken, false and nothing done).
bool queen_capture_first(int ply, MoveEntry& first);
// The entries of generate_moves that are not scored from the history (captures
// and promotions), each written and scored as generate_moves writes it, and in
// the same order relative to one another.
void generate_captures_and_promotions(int ply);
// How many entries generate_moves lists before its first capture or promotion,
// or fewer: only the pawns, which come first, are looked at.
int quiet_moves_listed_first();
// The entries of generate_moves (without history scores) whose from-square is
// `from`, in the order generate_moves lists them.
void generate_moves_from(int ply, Square from);

}  // namespace board
