// Entry point: banner, start-up, then the console loop until "exit" or end of input.
#include <cstdio>

#include "console/loop.h"
#include "console/startup.h"

int main() {
  // Unbuffered, so stdio never reads ahead of the console: a protocol that takes
  // over standard input then sees every line that follows its command.
  std::setvbuf(stdin, nullptr, _IONBF, 0);
  console::print_banner();
  if (!console::startup()) {
    std::fflush(stdout);
    return 1;
  }
  console::command_loop();
  std::fflush(stdout);
  return 0;
}
