// Whether the game is over in the position in play, and how it ended.
#pragma once

namespace board {

enum class GameResult {
  None,
  WhiteMates,
  BlackMates,
  Stalemate,
  Repetition,
  FiftyMoves,
  InsufficientMaterial
};

// Mate, stalemate, repetition, the fifty-move rule, then a position where neither
// side can ever mate; the first that applies. The position is unchanged on return.
GameResult game_result();
// How often the position in play occurred before, by its key (so side to move,
// castling rights and en-passant square count), since the last capture or pawn
// move and the last set-up.
int key_repetition_count();
// The result line a front-end prints, such as "1-0 {-White mates-}"; empty for None.
const char* result_text(GameResult result);

}  // namespace board
