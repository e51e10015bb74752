// Shared set-up for unit tests: the tables, keys and a small transposition table, once.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

// Builds move tables and keys and allocates the table (idempotent), then starts a new game.
void init_engine();
// Sets the global position from FEN text.
void set_position(const std::string& fen);
// Captures everything printed to stdout while fn runs.
template <typename Fn>
std::string capture_stdout(Fn fn) {
  ::testing::internal::CaptureStdout();
  fn();
  return ::testing::internal::GetCapturedStdout();
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { init_engine(); }
};

}  // namespace testing_support
