// st, sd and time as depth limits and clock limits for the search driver.
#include "protocol/timecontrol.h"

#include "platform/text.h"

namespace protocol {

TimeControl time_control;

namespace {

int saturating_product(int value, int factor) {
  return platform::saturate(static_cast<long long>(value) * factor);
}

}  // namespace

void set_move_time(int seconds) {
  time_control = {ClockRule::MoveTime, MOVE_TIME_DEPTH, saturating_product(seconds, 1000)};
}

void set_search_depth(int depth) { time_control = {ClockRule::Depth, depth, DEPTH_RULE_BUDGET_MS}; }

void set_remaining_time(int centiseconds) {
  int ms = saturating_product(centiseconds, 10);
  int depth = ms < 3000 ? 3 : ms < 10000 ? 4 : ms < 60000 ? 5 : 6;
  time_control = {ClockRule::Remaining, depth, ms};
}

search::SearchLimits limits_for(ClockRule rule, int budget_ms, int depth) {
  uint32_t budget = budget_ms > 0 ? static_cast<uint32_t>(budget_ms) : 0;
  uint32_t hard = budget;
  if (rule == ClockRule::MoveTime) {
    uint32_t margin = MOVE_TIME_MARGIN_MS + budget / MOVE_TIME_MARGIN_SHARE;
    hard = budget > margin ? budget - margin : 0;
  } else if (rule == ClockRule::Remaining) {
    hard = budget / REMAINING_SHARE;
  }
  search::SearchLimits limits;
  limits.depth = depth;
  limits.use_time = true;
  limits.hard_ms = hard;
  // Each iteration costs several times the one before, so one begun after half
  // the time would almost never finish; a fixed depth may use its whole ceiling.
  limits.soft_ms = rule == ClockRule::Depth ? hard : hard / 2;
  return limits;
}

search::SearchLimits move_limits() {
  return limits_for(time_control.rule, time_control.budget_ms, time_control.depth);
}

}  // namespace protocol
