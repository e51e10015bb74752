// Help text, printed exactly as users have always seen it.
#include "console/help.h"

#include <cstdio>

namespace console {

// Writes the help to standard output from two constant tables, the older text first and the
// additions after it. Each entry carries its own tabs and line ends, so an entry may close with a
// blank line or be nothing but one. The tables are not linked to the console's command list, so a
// new command appears here only when its line is added by hand.
void print_help() {
  static constexpr const char* Lines[] = {
      "\nGLIMMERDRAKE HELP\n",
      "-----------------\n",
      "Note: this is only a partial list. See source for advanced options.\n\n",
      "Command\t\t\t\tFunction\n",
      "new\t\t\t\tStart new game\n",
      "d\t\t\t\tDisplay board\n",
      "on\\off\t\t\t\tToggle computer player\n",
      "clear\t\t\t\tClears board\n",
      "nocastle\t\t\tVoids castle permissions\n",
      "undo\t\t\t\tTakes back last move\n",
      "bench\t\t\t\tLoads benchmark position\n",
      "load             \t\tLoads a FEN position\n",
      "exit\t\t\t\tQuits program\n",
      "\n",
      "Moves are entered in co-ordinant notation\n\n",
      "Example Move\t\t\tEffect\n",
      "d2d4\t\t\t\tMove piece at d2 to d4\n",
      "e1g1\t\t\t\tKingside castle for white\n",
      "e7e8r\t\t\t\tPawn promote to rook\n",
      "P@d4\t\t\t\tPuts a white pawn at d4\n\n",
  };
  // Commands added since, after the text above, which stays as it always was.
  static constexpr const char* More[] = {
      "More commands\t\t\tFunction\n",
      "sd N\t\t\t\tComputer searches to depth N\n",
      "perft N\t\t\t\tCounts the move sequences of N plies\n",
      "fen\t\t\t\tPrints the position as FEN\n",
      "pgn FILE\t\t\tWrites the game to a PGN file\n",
      "quit\t\t\t\tQuits program, as exit\n",
      "xboard\t\t\t\tSpeaks the xboard protocol\n",
      "Moves may also be given in algebraic notation: Nf3, exd5, O-O, e8=Q\n\n",
  };
  // The loop takes its length from the array, and "%s" keeps a percent sign in the text from being
  // read as a format.
  for (const char* line : Lines) std::printf("%s", line);
  for (const char* line : More) std::printf("%s", line);
}

}  // namespace console
