// Entry point: banner, start-up, then the console loop until "exit" or end of input.
#include <cstdio>

#include "console/loop.h"
#include "console/startup.h"

int main() {
  console::print_banner();
  if (!console::startup()) {
    std::fflush(stdout);
    return 1;
  }
  console::command_loop();
  std::fflush(stdout);
  return 0;
}
