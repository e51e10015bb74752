// The console loop: the computer's turn when it plays the side to move, else one word of input.
#pragma once

namespace console {

extern int computer_colour;

// Runs until "exit", the end of input or the end of the xboard protocol.
void command_loop();

}  // namespace console
