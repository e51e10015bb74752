// The xboard protocol: a graphical interface drives the engine line by line.
#pragma once

#include <string_view>

#include "protocol/input.h"
#include "search/limits.h"

namespace protocol {

// How the engine's thinking is bounded, as the time commands last set it.
struct XboardClock {
  enum class Mode { Depth, MoveTime, Clock };
  Mode mode = Mode::Depth;                                   // nothing said about time yet: a fixed depth
  int depth = 0;                                             // sd; 0 when none was set
  int move_time_ms = 0;                                      // st
  int moves_per_session = 0, base_ms = 0, increment_ms = 0;  // level
  int remaining_ms = 0;                                      // time
};

struct XboardSession {
  int engine_colour = 0;
  XboardClock clock;
  bool analyzing = false;
  bool analysis_stale = true;  // the position changed since the last analysis ended
  bool quit = false;
  CommandInput* input = nullptr;  // for a search that must watch its input
};

// A session as the protocol starts it: a new game, the engine playing Black.
XboardSession xboard_start();
// Carries out one command line (or a move), as the loop does between turns;
// the engine's own moves are the loop's.
void xboard_line(XboardSession& session, std::string_view line);
// The limits of the engine's next search under the session's clock.
search::SearchLimits xboard_limits(const XboardSession& session);

// Speaks the protocol on the source until quit or the end of input; the caller
// then ends the program.
void xboard_loop(ByteSource& source);
void xboard_loop();

}  // namespace protocol
