// The settings file: table size in megabytes and the opening-book file name.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace config {

constexpr const char* SETTINGS_FILE_NAME = "glimmerdrake_5_00.ini";
constexpr const char* DEFAULT_BOOK_FILE_NAME = "iccf10k.glw";

struct Settings {
  int tt_megabytes = 4;
  // Kept whole whatever its length: a long path is a legitimate setting.
  std::string book_file_name = DEFAULT_BOOK_FILE_NAME;
};

// Where the settings file is: the working directory, else the directory of the
// program itself, else its installed data directory. A graphical interface
// starts the engine in a directory of its own, where the file is rarely found.
// Returns the name unchanged when none of them has it.
std::string find_settings_file(const std::string& name);
// A relative book name is taken from the directory the file came from, so the
// settings and the book they name travel together.
Settings read_settings(const std::string& file_name);
// The reader's work on an open stream (left open); file_name names it in messages
// and places a relative book name.
Settings read_settings_stream(std::FILE* f, const std::string& file_name);
int find_setting(std::string_view key);
void apply_setting(Settings& settings, std::string_view key, std::string_view value, bool use_default);
// Decimal conversion as the C library's atoi does it, clamped to the int range.
int decimal_value(std::string_view text);

}  // namespace config
