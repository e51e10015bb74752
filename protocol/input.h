// Protocol input: whole lines from a byte source, read with a buffer of its own
// so that a running search can look for a line without waiting, and lines held
// back while the engine thinks.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace protocol {

// Longest xboard line kept, its line end included; the rest of a longer line is dropped.
constexpr size_t LINE_LIMIT = 255;
// A UCI position line names every move of the game.
constexpr size_t UCI_LINE_LIMIT = 1 << 17;

// Where protocol bytes come from: standard input, or memory for tests and fuzzers.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Waits for bytes; 0 at the end of input.
  virtual size_t read(char* buffer, size_t size) = 0;
  // Whether read would return without waiting.
  virtual bool ready() = 0;
};

class StandardInput : public ByteSource {
 public:
  size_t read(char* buffer, size_t size) override;
  bool ready() override;
};

// Hands out its text a few bytes at a time, as a pipe might.
class TextInput : public ByteSource {
 public:
  explicit TextInput(std::string_view text, size_t chunk = 7) : text_(text), chunk_(chunk) {}
  size_t read(char* buffer, size_t size) override;
  bool ready() override { return true; }

 private:
  std::string_view text_;
  size_t chunk_;
};

class LineReader {
 public:
  LineReader(ByteSource& source, size_t limit) : source_(source), limit_(limit) {}
  // The next line: at most limit - 1 characters and its line end (none on
  // a last line without one). Waits for it; false at the end of input with
  // nothing read.
  bool read_line(std::string& line);
  // As read_line, but only when the line is already here or can be read without
  // waiting; false otherwise, and at the end of input.
  bool poll_line(std::string& line);
  // Whether a whole line (or an unfinished last one) is already buffered.
  bool line_buffered() const;
  bool ended() const { return ended_ && begin_ == end_ && !partial_; }

 private:
  // Moves buffered bytes into line up to a line end; true when the line is whole.
  bool take_line(std::string& line);
  void fill();
  // At the end of input: the unfinished last line, if there is one.
  bool last_line(std::string& line);

  ByteSource& source_;
  size_t limit_;
  char buffer_[4096];
  size_t begin_ = 0, end_ = 0;
  bool ended_ = false;
  bool partial_ = false;  // pending_ holds the start of an unfinished line
  std::string pending_;   // at most limit_ - 1 characters; the rest is dropped
};

// The lines a protocol loop works through: those held back while the engine
// was thinking come first, in the order they arrived.
class CommandInput {
 public:
  CommandInput(ByteSource& source, size_t limit) : reader_(source, limit) {}
  // Waits for the next line; false at the end of input.
  bool next(std::string& line);
  // Waits for the next line that has not been held; false at the end of input.
  bool next_fresh(std::string& line) { return reader_.read_line(line); }
  // A line that arrived while a search runs, if any; never waits.
  bool poll(std::string& line) { return reader_.poll_line(line); }
  // Keeps a line for after the search.
  void hold(std::string line) { held_.push_back(std::move(line)); }
  // Holds every line that has already arrived, so that a search only answers
  // what comes while it runs.
  void hold_arrived();
  // Whether anything is waiting to be carried out, held or already arrived.
  bool pending() const { return !held_.empty() || reader_.line_buffered(); }
  bool holding() const { return !held_.empty(); }
  bool ended() const { return held_.empty() && reader_.ended(); }

 private:
  LineReader reader_;
  std::deque<std::string> held_;
};

// The first blank-delimited word of a line, and what follows it.
std::string_view first_word(std::string_view line);
std::string_view after_word(std::string_view line, std::string_view word);

}  // namespace protocol
