// Settings reader: "#" followed by a key word and a value word; everything else is skipped.
#include "config/settings.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/text.h"

namespace config {

using platform::is_space;

namespace {

constexpr const char* Keys[2] = {"TRANSPOSITION_TABLE_MEMORY_MB", "OPENING_BOOK_FILENAME"};

// The file, read one character at a time, with the number of the line being read.
class SettingsText {
 public:
  explicit SettingsText(std::FILE* f) : f_(f) {}
  int get() {
    int c = std::fgetc(f_);
    if (c == '\n') ++line_;
    return c;
  }
  void unget(int c) {
    if (c == EOF) return;
    if (c == '\n') --line_;
    std::ungetc(c, f_);
  }
  int line() const { return line_; }

 private:
  std::FILE* f_;
  int line_ = 1;
};

// Reads a white-space-delimited word as "%s" does; false at end of file before a word.
bool read_word(SettingsText& in, std::string& word) {
  word.clear();
  int c = in.get();
  while (c != EOF && is_space(c)) c = in.get();
  if (c == EOF) return false;
  while (c != EOF && !is_space(c)) {
    word.push_back(static_cast<char>(c));
    c = in.get();
  }
  in.unget(c);
  return true;
}

// Watches the text the reader skips: a line whose first word is a known key was
// meant as a setting but lacks its '#', and would otherwise be dropped unseen.
class ForgottenHash {
 public:
  // Every character the reader skips, in order; '#' ends the watched word too.
  void skipped(int c, const std::string& file_name, int line) {
    if (is_space(c) || c == '#') {
      if (state_ == State::Word) report(file_name, c == '\n' ? line - 1 : line);
      if (c == '\n') state_ = State::LineStart;
      else if (c == '#' || state_ == State::Word) state_ = State::Rest;
      return;
    }
    if (state_ == State::LineStart) {
      state_ = State::Word;
      word_.clear();
    }
    if (state_ == State::Word && word_.size() < 64) word_.push_back(static_cast<char>(c));
  }
  // A setting was read: the rest of its line is no line start.
  void setting_read() { state_ = State::Rest; }
  void end(const std::string& file_name, int line) {
    if (state_ == State::Word) report(file_name, line);
  }

 private:
  enum class State { LineStart, Word, Rest };
  void report(const std::string& file_name, int line) {
    if (find_setting(word_) >= 0)
      std::printf("%s line %d: %s without its '#' is ignored.\n", file_name.c_str(), line, word_.c_str());
  }
  State state_ = State::LineStart;
  std::string word_;
};

bool readable(const std::filesystem::path& file) {
  std::FILE* f = std::fopen(file.c_str(), "r");
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
}

}  // namespace

std::string find_settings_file(const std::string& name) {
  if (readable(name)) return name;
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return name;
  std::filesystem::path dir = program.parent_path();
  for (const std::filesystem::path& candidate :
       {dir / name, (dir / GLIMMERDRAKE_DATA_DIR_FROM_BIN / name).lexically_normal()}) {
    if (readable(candidate)) return candidate.string();
  }
  return name;
}

int decimal_value(std::string_view text) {
  size_t pos = 0;
  int value = 0;
  return platform::read_decimal(text, pos, value) ? value : 0;
}

int find_setting(std::string_view key) {
  for (int i = 0; i < 2; ++i)
    if (key == Keys[i]) return i;
  return -1;
}

void apply_setting(Settings& settings, std::string_view key, std::string_view value, bool use_default) {
  switch (find_setting(key)) {
    case 0: settings.tt_megabytes = use_default ? 4 : decimal_value(value); break;
    case 1:
      settings.book_file_name = use_default ? std::string(DEFAULT_BOOK_FILE_NAME) : std::string(value);
      break;
    default: break;
  }
}

Settings read_settings(const std::string& file_name) {
  Settings settings;
  std::FILE* f = std::fopen(file_name.c_str(), "r");
  if (f == nullptr) {
    std::printf("No %s file found - setting INI keys to default values.\n", file_name.c_str());
    for (const char* key : Keys) apply_setting(settings, key, "", true);
    return settings;
  }
  std::printf("%s found. Loading engine attributes.\n", file_name.c_str());
  settings = read_settings_stream(f, file_name);
  std::fclose(f);
  return settings;
}

Settings read_settings_stream(std::FILE* f, const std::string& file_name) {
  Settings settings;
  bool seen[2] = {false, false};
  std::string key, value;
  SettingsText in(f);
  ForgottenHash forgotten;
  for (int c = in.get(); c != EOF; c = in.get()) {
    if (c != '#') {
      forgotten.skipped(c, file_name, in.line());
      continue;
    }
    forgotten.skipped(c, file_name, in.line());
    if (!read_word(in, key)) break;  // a final "#" applies nothing
    if (!read_word(in, value)) value.clear();
    forgotten.setting_read();
    int index = find_setting(key);
    if (index < 0) continue;
    apply_setting(settings, key, value, false);
    seen[index] = true;
  }
  forgotten.end(file_name, in.line());
  for (int i = 0; i < 2; ++i)
    if (!seen[i]) apply_setting(settings, Keys[i], "", true);
  std::filesystem::path dir = std::filesystem::path(file_name).parent_path();
  std::string& book = settings.book_file_name;
  if (!dir.empty() && !book.empty() && std::filesystem::path(book).is_relative())
    book = (dir / book).string();
  return settings;
}

}  // namespace config
