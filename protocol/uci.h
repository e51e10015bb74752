// The UCI protocol: an interface sets up positions and asks for a best move.
#pragma once

#include <string>
#include <string_view>

#include "protocol/input.h"

namespace protocol {

struct UciSession {
  bool own_book = true;
  std::string book_file;
  bool quit = false;
  // Set while a search runs: stop, or quit, ends it.
  bool stop = false;
  bool infinite = false;
  CommandInput* input = nullptr;  // for a search that must watch its input
};

// The identification block, the options and "uciok", as the uci command answers.
void uci_identify(const UciSession& session);
// Carries out one command line; go searches and answers with bestmove.
void uci_line(UciSession& session, std::string_view line);

// Speaks the protocol on the source until quit or the end of input, starting
// as if it had just read "uci"; the caller then ends the program.
void uci_loop(ByteSource& source);
void uci_loop();

}  // namespace protocol
