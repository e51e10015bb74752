// A protocol input whose later chunks arrive only after the engine has looked
// for input a number of times, as lines typed while it thinks.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "protocol/input.h"
#include "search/tt.h"
#include "support/engine_fixture.h"

namespace testing_support {

// A protocol loop may resize the table; each test leaves it at its usual 4 MB.
class ProtocolTest : public EngineTest {
 protected:
  void TearDown() override {
    if (search::tt_megabytes != 4) search::tt_resize(4);
  }
};

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t begin = 0;
  for (size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1)
    lines.push_back(text.substr(begin, end - begin));
  return lines;
}

inline bool starts(const std::string& line, const std::string& prefix) { return line.rfind(prefix, 0) == 0; }

class ScriptedInput : public protocol::ByteSource {
 public:
  // The first chunk is there at once; each later one after `delay` looks.
  ScriptedInput(std::vector<std::string> chunks, int delay) : chunks_(std::move(chunks)), delay_(delay) {}
  size_t read(char* buffer, size_t size) override {
    if (next_ >= chunks_.size()) return 0;
    std::string& c = chunks_[next_];
    size_t n = std::min(size, c.size());
    std::memcpy(buffer, c.data(), n);
    c.erase(0, n);
    if (c.empty()) {
      ++next_;
      looks_ = 0;
    }
    return n;
  }
  bool ready() override {
    if (next_ >= chunks_.size()) return true;
    return ++looks_ > delay_;
  }
  int looks() const { return looks_; }

 private:
  std::vector<std::string> chunks_;
  size_t next_ = 0;
  int delay_;
  int looks_ = 0;
};

}  // namespace testing_support
