// Clock arithmetic: a fixed depth, a fixed move time, or a share of a running clock.
#include "protocol/timecontrol.h"

#include <algorithm>

namespace protocol {

namespace {

uint32_t non_negative(long long ms) { return ms > 0 ? static_cast<uint32_t>(std::min(ms, 2000000000LL)) : 0; }

}  // namespace

int sound_depth(int depth) { return std::clamp(depth, 1, UNLIMITED_DEPTH); }

search::SearchLimits depth_limits(int depth) {
  search::SearchLimits limits;
  limits.depth = sound_depth(depth);
  limits.use_time = true;
  limits.hard_ms = limits.soft_ms = DEPTH_CEILING_MS;
  return limits;
}

search::SearchLimits move_time_limits(int ms) {
  long long budget = non_negative(ms);
  long long margin = MOVE_TIME_MARGIN_MS + budget / MOVE_TIME_MARGIN_SHARE;
  search::SearchLimits limits;
  limits.depth = UNLIMITED_DEPTH;
  limits.use_time = true;
  // The whole time is the target: an iteration cut short still leaves the
  // best root move searched so far.
  limits.hard_ms = limits.soft_ms = non_negative(budget - margin);
  return limits;
}

search::SearchLimits clock_limits(const Clock& clock, int moves_played) {
  long long remaining = non_negative(clock.remaining_ms);
  long long increment = non_negative(clock.increment_ms);
  long long moves =
      clock.moves_to_go > 0 ? std::min(clock.moves_to_go, PLANNING_HORIZON) : SUDDEN_DEATH_MOVES;
  // A reserve that is never planned for, and the overhead of every move to come.
  long long usable = remaining - remaining / 20 - MOVE_OVERHEAD_MS * moves;
  long long share = std::max(0LL, usable) / moves + increment * 3 / 4;
  int early = std::clamp(OPENING_MOVES - moves_played, 0, OPENING_MOVES);
  long long target = share + share * early / (2 * OPENING_MOVES);
  // The tenth of the clock is a ceiling for the move as the interface times it.
  long long hard = std::min(target * 3, remaining / REMAINING_SHARE - MOVE_OVERHEAD_MS);
  search::SearchLimits limits;
  limits.depth = UNLIMITED_DEPTH;
  limits.use_time = true;
  limits.forecast = true;
  limits.hard_ms = non_negative(hard);
  limits.soft_ms = std::min(non_negative(target), limits.hard_ms);
  return limits;
}

}  // namespace protocol
