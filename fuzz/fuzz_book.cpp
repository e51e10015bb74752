// Book file bytes, loaded from memory and probed from the start position: a
// book move must be checked before it is played, whatever the file says.
#include "book/book.h"
#include "book/bookfile.h"
#include "fuzz/fuzz_support.h"
#include "search/driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::fresh_game();
  book::free_book();
  if (!book::alloc_book_records(static_cast<int64_t>(size / 16) - 1)) return 0;
  std::FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (f == nullptr) return 0;
  book::load_book_stream(f, "fuzz.glw");
  std::fclose(f);
  search::SearchLimits limits;
  limits.depth = 1;
  search::SilentObserver quiet;
  for (int i = 0; i < 4; ++i) search::choose_move(limits, quiet);
  return 0;
}
