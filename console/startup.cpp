// Start-up, in a fixed order: settings, exit handlers, memory, tables, keys, game, book, seed.
#include "console/startup.h"

#include <cstdio>
#include <cstdlib>

#include "board/position.h"
#include "board/tables.h"
#include "board/zobrist.h"
#include "book/book.h"
#include "book/bookfile.h"
#include "config/settings.h"
#include "config/version.h"
#include "platform/clock.h"
#include "search/tt.h"

namespace console {

constexpr const char* BUILD_DATE = "November 29, 2002";

void print_banner() {
  std::printf("\n");
  std::printf("GLIMMERDRAKE\n");
  std::printf("------------\n");
  std::printf("Version %s\n", config::VERSION);
  std::printf("%s Build\n", BUILD_DATE);
  std::printf("By the Glimmerdrake developers\n");
  std::printf("A console chess engine that also speaks the xboard protocol\n");
  std::printf("Problems and suggestions: the project's issue tracker\n");
  std::printf("\nType help for commands\n");
  std::printf("\n");
}

bool startup() {
  config::Settings settings = config::read_settings(config::find_settings_file(config::SETTINGS_FILE_NAME));
  // Registered before anything is allocated; they run in reverse order at exit.
  std::atexit(search::tt_release);
  std::atexit(book::free_book);
  if (!search::tt_init(settings.tt_megabytes)) return false;
  if (!book::alloc_book(settings.book_file_name)) return false;
  board::init_move_tables();
  board::init_keys();
  board::new_game();
  search::tt_clear();
  book::load_book(settings.book_file_name);
  board::seed_rand15(platform::tick_count());
  return true;
}

}  // namespace console
