// Settings file bytes through the settings reader, then the table size they ask
// for. The book name is only read, never opened: it is the fuzzer's choice.
#include "config/settings.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::start_engine();
  std::FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "r");
  if (f == nullptr) return 0;
  config::Settings settings = config::read_settings_stream(f, "fuzz/glimmerdrake_5_00.ini");
  std::fclose(f);
  search::tt_entries_for(settings.tt_megabytes);
  return 0;
}
