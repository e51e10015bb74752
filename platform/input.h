// Standard input at the level of its file descriptor, for front-ends that must
// look for a line without waiting for one (POSIX).
#pragma once

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace platform {

// Whether a read of standard input would return at once: data, or its end.
inline bool input_waiting() {
  pollfd p{0, POLLIN, 0};
  for (;;) {
    int r = ::poll(&p, 1, 0);
    if (r >= 0) return r > 0;
    if (errno != EINTR) return true;  // let the read report the fault
  }
}

// Up to size bytes of standard input; 0 at its end or on a read fault. Waits
// for data unless input_waiting() said there is some.
inline size_t read_input(char* buffer, size_t size) {
  for (;;) {
    ssize_t r = ::read(0, buffer, size);
    if (r >= 0) return static_cast<size_t>(r);
    if (errno != EINTR) return 0;
  }
}

}  // namespace platform
