// A whole xboard session from the fuzzer's bytes, read through the protocol's own
// line reader as a pipe would deliver it.
#include "fuzz/protocol_target.h"
#include "protocol/input.h"
#include "protocol/xboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::start_protocol_target();
  fuzzing::fresh_game();
  protocol::TextInput input(fuzzing::text_of(data, size));
  protocol::xboard_loop(input);
  return 0;
}
