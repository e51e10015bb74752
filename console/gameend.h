// Game-end test, move listings and the fixed benchmark position.
#pragma once

namespace console {

// Prints the result line and returns 1 when the game is over, else 0.
int check_game_end();
// Lists the moves just generated at ply 0; only the legal ones when legal_only is 1.
void list_moves(int legal_only);
void set_benchmark_position();

}  // namespace console
