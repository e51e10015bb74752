// A whole console session from the fuzzer's bytes: every command, move and file
// name the prompt reads. Searches are kept tiny, file names stay inside the
// scratch directory the target runs in, and the protocol loops see no input.
#include "console/input.h"
#include "console/loop.h"
#include "fuzz/fuzz_support.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool confined = false;
  if (!confined) {
    confined = true;
    platform::confine_files_to_working_directory();
    if (std::freopen("/dev/null", "r", stdin) == nullptr) std::fclose(stdin);
    console::cap_depths(2, 2);
  }
  fuzzing::fresh_game();
  console::reset_console();
  std::FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "r");
  if (f == nullptr) return 0;
  console::set_input(f);
  console::command_loop();
  console::set_input(nullptr);
  std::fclose(f);
  return 0;
}
