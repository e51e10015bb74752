// Whether the game is over in the position in play, and how it ended.
#pragma once

namespace board {

enum class GameResult { None, WhiteMates, BlackMates, Stalemate, Repetition, FiftyMoves };

GameResult game_result();
// The result line a front-end prints, such as "1-0 {-White mates-}"; empty for None.
const char* result_text(GameResult result);

}  // namespace board
