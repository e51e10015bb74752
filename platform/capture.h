// What a piece of code prints, caught so that a protocol can pass it on in its
// own form (POSIX).
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

namespace platform {

// Runs fn with standard output sent to a scratch file and returns what it
// printed. Should the scratch file not be had, fn prints as usual and the
// result is empty.
template <typename Fn>
std::string capture_output(Fn fn) {
  std::fflush(stdout);
  std::FILE* scratch = std::tmpfile();
  int saved = scratch != nullptr ? ::dup(1) : -1;
  if (saved < 0 || ::dup2(::fileno(scratch), 1) < 0) {
    if (saved >= 0) ::close(saved);
    if (scratch != nullptr) std::fclose(scratch);
    fn();
    return {};
  }
  fn();
  std::fflush(stdout);
  ::dup2(saved, 1);
  ::close(saved);
  std::string text;
  std::rewind(scratch);
  char buffer[512];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, scratch)) > 0;) text.append(buffer, n);
  std::fclose(scratch);
  return text;
}

}  // namespace platform
