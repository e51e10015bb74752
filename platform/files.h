// Opening files named by outside input. A fuzzer chooses such names freely, so
// it can confine them to the working directory (its scratch directory).
#pragma once

#include <cstdio>
#include <string>

namespace platform {

inline bool& files_confined() {
  static bool confined = false;
  return confined;
}

// From now on only plain names in the working directory can be opened.
inline void confine_files_to_working_directory() { files_confined() = true; }

// Whether the name may be looked at or opened: always, unless confined and the
// name leads out of the working directory.
inline bool file_name_allowed(const std::string& name) {
  return !files_confined() || (name.find('/') == std::string::npos && name != "." && name != "..");
}

// std::fopen, or nullptr for a name outside the working directory while confined.
inline std::FILE* open_file(const std::string& name, const char* mode) {
  return file_name_allowed(name) ? std::fopen(name.c_str(), mode) : nullptr;
}

}  // namespace platform
