// Book compiler: streams games in and records out, so memory stays flat whatever
// the size of the PGN file.
#include "book/compiler.h"

#include <cstdio>

#include "board/coord.h"
#include "board/makemove.h"
#include "board/position.h"
#include "board/san.h"
#include "book/bookfile.h"
#include "book/pgn.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace book {

namespace {

using namespace board;

void write_record(std::FILE* out, HashKey key, Move move) {
  BookEntry e{static_cast<uint32_t>(key), static_cast<uint32_t>(key >> 32), move, 0};
  unsigned char bytes[16];
  encode_entry(e, bytes);
  std::fwrite(bytes, 1, sizeof bytes, out);
}

// The move a token names in the current position, made; 0 when it names no legal
// move, and then the position is unchanged.
Move play_token(std::string_view token) {
  char text[SAN_TEXT_SIZE];
  parse_san(token, text);
  Move m = lookup_coordinate_move(text);
  if (m == 0 || make_move(m) == 0) return 0;
  return m;
}

enum class GameEnd { Over, EndOfFile };

// A token that names no legal move ends the game there: the positions after it
// would no longer be the game's.
GameEnd compile_game(PgnReader& reader, std::FILE* out, int ply_limit) {
  std::string_view token;
  for (int plies = 0;;) {
    if (!pgn_next_token(reader, token)) return GameEnd::EndOfFile;
    HashKey key = position.position_key;
    Move m = play_token(token);
    if (m == 0) return GameEnd::Over;
    write_record(out, key, m);
    ++plies;
    if (game_ends_ahead(reader) || plies > ply_limit) return GameEnd::Over;
  }
}

void compile_games(std::FILE* in, std::FILE* out, int ply_limit, int& games) {
  PgnReader reader(in);
  for (;;) {
    new_game();
    if (!pgn_next_game(reader)) return;
    if (compile_game(reader, out, ply_limit) == GameEnd::EndOfFile) return;
    std::printf("Games parsed: %i\n", ++games);
  }
}

}  // namespace

int compile_book(const std::string& pgn_file, const std::string& book_file, int ply_limit) {
  new_game();
  std::FILE* in = platform::open_file(pgn_file, "rb");
  if (in == nullptr) return 0;
  std::FILE* out = platform::open_file(book_file, "wb");
  if (out == nullptr) {
    std::fclose(in);
    return 0;
  }
  compile_book_stream(in, out, ply_limit);
  std::fclose(in);
  std::fclose(out);
  return 1;
}

void compile_book_stream(std::FILE* in, std::FILE* out, int ply_limit) {
  new_game();
  uint32_t start = platform::tick_count();
  std::string header = book_header();
  std::fwrite(header.data(), 1, header.size(), out);
  int games = 0;
  compile_games(in, out, ply_limit, games);
  new_game();  // a file that ends inside a game leaves no half-played board behind
  int elapsed = static_cast<int>(platform::tick_count() - start);
  std::printf("Successfully parsed %i games in %.4g seconds.\n", games, elapsed * 0.001);
  std::printf("Book IO Version: %s\n\n", BOOK_IO_VERSION);
}

}  // namespace book
