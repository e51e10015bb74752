// The console loop: the computer's turn when it plays the side to move, else one word of input.
#pragma once

namespace console {

extern int computer_colour;

// The console as it is at start: nobody's turn for the computer, depth 6.
void reset_console();
// Bounds every search and perft the console runs (a fuzzer keeps each input quick).
void cap_depths(int search_depth_cap, int perft_depth_cap);

// Runs until "exit", the end of input or the end of the xboard protocol.
void command_loop();

}  // namespace console
