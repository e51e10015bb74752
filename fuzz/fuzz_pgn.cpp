// PGN bytes through the game reader, the SAN parser and the book compiler. The
// book goes to /dev/null: no name the fuzzer chooses ever reaches the file system.
#include "book/compiler.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::fresh_game();
  // The ply limit comes from the first byte, so both short and whole games are tried.
  int ply_limit = size > 0 ? data[0] * 4 : 20;
  std::FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  std::FILE* out = std::fopen("/dev/null", "wb");
  if (in != nullptr && out != nullptr) book::compile_book_stream(in, out, ply_limit);
  if (in != nullptr) std::fclose(in);
  if (out != nullptr) std::fclose(out);
  return 0;
}
