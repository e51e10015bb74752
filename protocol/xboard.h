// The xboard protocol: a graphical interface drives the engine line by line.
#pragma once

namespace protocol {

// Longest line kept, its line end included; the rest of a longer line is dropped.
constexpr int LINE_LIMIT = 255;

// Speaks the protocol on standard input and output until quit or the end of
// input; the caller then ends the program.
void xboard_loop();

}  // namespace protocol
