// Protocol lines from a byte source, with a buffer of the loop's own: stdio's
// buffer would hide lines that have arrived from a look at the descriptor.
#include "protocol/input.h"

#include <algorithm>
#include <cstring>

#include "platform/input.h"
#include "platform/text.h"

namespace protocol {

// Bytes come from a source in blocks, LineReader cuts them into lines, and CommandInput hands out
// lines held earlier before it reads new ones. An unfinished line stays in pending_ between calls,
// so a poll that finds no newline loses nothing.
size_t StandardInput::read(char* buffer, size_t size) { return platform::read_input(buffer, size); }

bool StandardInput::ready() { return platform::input_waiting(); }

size_t TextInput::read(char* buffer, size_t size) {
  // A chunk_ of 0 sets no limit. With chunk_ 5, twelve bytes of text arrive as 5, 5 and 2, then 0,
  // which fill takes as the end.
  size_t n = std::min({size, chunk_ == 0 ? size : chunk_, text_.size()});
  std::memcpy(buffer, text_.data(), n);
  text_.remove_prefix(n);
  return n;
}

bool LineReader::take_line(std::string& line) {
  while (begin_ < end_) {
    char c = buffer_[begin_++];
    partial_ = true;
    if (c == '\n') {
      pending_.push_back('\n');
      line.swap(pending_);
      // The swap left the caller's old text here.
      pending_.clear();
      partial_ = false;
      return true;
    }
    // The excess of an overlong line is dropped up to its newline, so it never becomes a line of
    // its own; one place is kept for the '\n'.
    if (pending_.size() < limit_ - 1) pending_.push_back(c);
  }
  return false;
}

void LineReader::fill() {
  begin_ = 0;
  end_ = source_.read(buffer_, sizeof buffer_);
  if (end_ == 0) ended_ = true;
}

// Gives text cut off by the end of input once, without a '\n'.
bool LineReader::last_line(std::string& line) {
  if (!partial_) return false;
  line.swap(pending_);
  pending_.clear();
  partial_ = false;
  return true;
}

// The buffer is refilled only once take_line has used up every byte in it.
bool LineReader::read_line(std::string& line) {
  for (;;) {
    if (take_line(line)) return true;
    if (ended_) return last_line(line);
    fill();
  }
}

bool LineReader::poll_line(std::string& line) {
  for (;;) {
    if (take_line(line)) return true;
    if (ended_) return last_line(line);
    // Asked only when the buffer is used up. The end of input must count as ready, or fill would
    // never set ended_.
    if (!source_.ready()) return false;
    fill();
  }
}

// True when read_line can answer without going to the source.
bool LineReader::line_buffered() const {
  if (std::memchr(buffer_ + begin_, '\n', end_ - begin_) != nullptr) return true;
  return ended_ && (partial_ || begin_ < end_);
}

bool CommandInput::next(std::string& line) {
  if (held_.empty()) return reader_.read_line(line);
  line = std::move(held_.front());
  held_.pop_front();
  return true;
}

// Stops at the first line that would need another read; next returns the held lines oldest first.
void CommandInput::hold_arrived() {
  std::string line;
  while (reader_.line_buffered() && reader_.read_line(line)) held_.push_back(line);
}

std::string_view first_word(std::string_view line) {
  size_t begin = 0;
  while (begin < line.size() && platform::is_space(static_cast<unsigned char>(line[begin]))) ++begin;
  size_t end = begin;
  while (end < line.size() && !platform::is_space(static_cast<unsigned char>(line[end]))) ++end;
  return line.substr(begin, end - begin);
}

std::string_view after_word(std::string_view line, std::string_view word) {
  // word must be a view into line, as first_word returns: for "go depth 3" and "go", pos is 2 and
  // the rest keeps its leading space.
  size_t pos = static_cast<size_t>(word.data() - line.data()) + word.size();
  return pos <= line.size() ? line.substr(pos) : std::string_view();
}

}  // namespace protocol
