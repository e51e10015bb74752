// Material, piece-square tables, pawn structure and, in the endgame, king safety.
#include "eval/evaluate.h"

#include "board/movegen.h"
#include "board/position.h"
#include "eval/evaluate_after.h"
#include "eval/pawns.h"

namespace eval {

using namespace board;

namespace {

// Tables read as White sees the diagram: index 0 is a8, 63 is h1. A white piece
// on s reads entry s ^ 56, a black piece entry s.
// clang-format off
constexpr int PawnTable[64] = {
   0,  0,  0,  0,  0,  0,  0,  0,
  50, 50, 50, 50, 50, 50, 50, 50,
  10, 10, 13, 15, 15, 13, 10, 10,
   7,  7, 11, 10, 10, 11,  7,  7,
   5,  3, 12, 15, 15, 12,  3,  5,
   8,  2,  8, -5, -5,  8,  2,  8,
   0,  0,  0, -5, -5,  0,  0,  0,
   0,  0,  0,  0,  0,  0,  0,  0,
};
constexpr int KnightTable[64] = {
  -10, -10, -10, -10, -10, -10, -10, -10,
  -10,   0,   0,   0,   0,   0,   0, -10,
  -10,   5,  10,  12,  12,  10,   5, -10,
  -10,   5,  12,  15,  15,  12,   5, -10,
  -10,   5,  12,  15,  15,  12,   5, -10,
  -10,   5,  10,  12,  12,  10,   5, -10,
  -10,   0,   0,   0,   0,   0,   0, -10,
  -10, -10, -10, -10, -10, -10, -10, -10,
};
constexpr int BishopTable[64] = {
  -10, -5,  -5, -5, -5,  -5, -5, -10,
   -5,  0,   0,  0,  0,   0,  0,  -5,
   -5,  4,   4,  5,  5,   4,  4,  -5,
   -5,  8,   7, 10, 10,   7,  8,  -5,
   -5,  5,   7, 10, 10,   7,  5,  -5,
   -5, 10,   4,  5,  5,   4, 10,  -5,
   -5, 20,   0,  0,  0,   0, 20,  -5,
  -10, -5, -10, -5, -5, -10, -5, -10,
};
constexpr int KingMiddleTable[64] = {
  -50, -50, -50, -50, -50, -50, -50, -50,
  -50, -50, -50, -50, -50, -50, -50, -50,
  -50, -50, -50, -50, -50, -50, -50, -50,
  -50, -50, -50, -50, -50, -50, -50, -50,
  -30, -30, -30, -30, -30, -30, -30, -30,
  -25, -25, -25, -25, -25, -25, -25, -25,
  -15, -15, -15, -15, -15, -15, -15, -15,
    0,   0,  10, -15, -15,   0,  20,   0,
};
constexpr int KingEndTable[64] = {
  -10,  0,  0,  0,  0,  0,  0, -10,
    0,  5,  7, 10, 10,  7,  5,   0,
    0,  7, 15, 17, 17, 15,  7,   0,
    0, 10, 17, 20, 20, 17, 10,   0,
    0, 10, 17, 20, 20, 17, 10,   0,
    0,  7, 15, 17, 17, 15,  7,   0,
    0,  5,  7, 10, 10,  7,  5,   0,
  -10,  0,  0,  0,  0,  0,  0, -10,
};
// clang-format on

// The weights the position sums for the evaluation, by piece, colour and square,
// in the planes evaluate_after.h names. The tables above are read for a white
// piece on s at entry s ^ 56, for a black piece at entry s.

struct WeightTables {
  int32_t w[8][2][64][WEIGHT_PLANES];
};

constexpr WeightTables Weights = [] {
  WeightTables t{};
  for (int piece = PAWN; piece <= KING; ++piece) {
    for (int c = WHITE; c <= BLACK; ++c) {
      for (int s = 0; s < 64; ++s) {
        int i = c == WHITE ? (s ^ 56) : s;
        int placed = piece == PAWN     ? PawnTable[i]
                     : piece == KNIGHT ? KnightTable[i]
                     : piece == BISHOP ? BishopTable[i]
                                       : 0;
        t.w[piece][c][s][MATERIAL] = PieceValue[piece];
        t.w[piece][c][s][PLACEMENT_MIDDLE] = placed + (piece == KING ? KingMiddleTable[i] : 0);
        t.w[piece][c][s][PLACEMENT_END] = placed + (piece == KING ? KingEndTable[i] : 0);
      }
    }
  }
  return t;
}();

}  // namespace

void install_weights_once() {
  static const bool installed = [] {
    install_square_weights(Weights.w);
    return true;
  }();
  (void)installed;
}

namespace {

int side_value(int total_white, int total_black, int side) {
  int diff = total_white - total_black;
  return side == WHITE ? diff : -diff;
}

}  // namespace

// Material and placement are sums the position keeps as pieces move (the same
// sums a pass over the board in square order gives); pawn structure is worked
// out from the two pawn sets.
int evaluate(PawnTerms& terms) {
  install_weights_once();
  const int32_t(&sums)[2][WEIGHT_PLANES] = position.weight_sums;
  bool endgame = sums[WHITE][MATERIAL] < ENDGAME_MATERIAL || sums[BLACK][MATERIAL] < ENDGAME_MATERIAL;
  pawn_structure(terms.of);
  int total[2];
  for (int c = WHITE; c <= BLACK; ++c) {
    total[c] = sums[c][MATERIAL] + sums[c][endgame ? PLACEMENT_END : PLACEMENT_MIDDLE] + terms.of[c];
    if (endgame) total[c] += king_safety(c);
  }
  return side_value(total[WHITE], total[BLACK], position.side_to_move);
}

int evaluate() {
  PawnTerms terms;
  return evaluate(terms);
}

namespace {

// By a capture's score (less CAPTURE_SCORE_BASE, plus SCORE_OFFSET): the most it
// can gain where no endgame begins and both colours keep a pawn, and the material
// it takes. The gain adds what is taken, at its largest placement weight, the
// largest rise of the mover's weight between any two squares, and the pawn floors.
// En passant (nothing on the target) and taking a king have no ceiling; a
// promotion scores beyond the table.
constexpr int SCORE_OFFSET = KING;  // nothing taken, by a king: the lowest the formula gives
constexpr int CEILING_CLASSES = 10 * KING + SCORE_OFFSET;

// A capture score's place in the table; a promotion's lies beyond it.
constexpr unsigned ceiling_class(int score) {
  return static_cast<unsigned>(score) - static_cast<unsigned>(CAPTURE_SCORE_BASE - SCORE_OFFSET);
}

struct CeilingTables {
  struct Class {
    int ceiling;
    int victim;  // material taken
  } of[CEILING_CLASSES];
};

constexpr CeilingTables Ceilings = [] {
  CeilingTables t{};
  int largest[8] = {}, rise[8] = {};  // by piece, over every square of either colour
  for (int piece = PAWN; piece <= KING; ++piece) {
    int low = Weights.w[piece][WHITE][0][PLACEMENT_MIDDLE], high = low;
    for (int c = WHITE; c <= BLACK; ++c) {
      for (int s = 0; s < 64; ++s) {
        int w = Weights.w[piece][c][s][PLACEMENT_MIDDLE];
        low = w < low ? w : low;
        high = w > high ? w : high;
      }
    }
    largest[piece] = high;
    rise[piece] = high - low;
  }
  for (auto& c : t.of) c = {NO_CEILING, 0};
  for (int victim = PAWN; victim <= QUEEN; ++victim) {
    for (int mover = PAWN; mover <= KING; ++mover) {
      unsigned i = ceiling_class(capture_score(victim, mover));
      int floor = pawn_change_floor(0, mover == PAWN, victim == PAWN, true);
      t.of[i] = {PieceValue[victim] + largest[victim] + rise[mover] - floor, PieceValue[victim]};
    }
  }
  return t;
}();

}  // namespace

// Both colours keep a pawn after any capture when the mover has one and the
// other side two; where either has fewer, no capture gets a ceiling.
CaptureCeilings capture_ceilings() {
  int side = position.side_to_move, other = side ^ 1;
  const int32_t(&sums)[2][WEIGHT_PLANES] = position.weight_sums;
  Bitboard their_pawns = pieces_of(PAWN, other);
  if (sums[side][MATERIAL] < ENDGAME_MATERIAL || pieces_of(PAWN, side) == 0 ||
      (their_pawns & (their_pawns - 1)) == 0)
    return CaptureCeilings{-1};
  return CaptureCeilings{sums[other][MATERIAL] - ENDGAME_MATERIAL};
}

int capture_gain_ceiling(const CaptureCeilings& position_part, int score) {
  unsigned i = ceiling_class(score);
  if (i >= CEILING_CLASSES) return NO_CEILING;
  const CeilingTables::Class& c = Ceilings.of[i];
  return c.victim <= position_part.largest_victim ? c.ceiling : NO_CEILING;
}

int evaluate_after(Move m) {
  install_weights_once();
  PawnTerms now, after;
  pawn_structure(now.of);
  return evaluate_after(m, now, NO_ENOUGH, after);
}

}  // namespace eval
