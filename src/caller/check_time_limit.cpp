#include <chrono>

#include "caller/caller_profile.h"
#include "core/records.h"
#include "platform/host.h"

namespace vellorim {
namespace {

using std::chrono::microseconds;

// The moment on a count of microseconds that runs straight through midnights and month ends,
// so that two moments of the local clock can be subtracted; it holds every year a date can
// have with room to spare.
microseconds Since1970(const LocalDateTime& t) {
  std::chrono::sys_days day{std::chrono::year{t.year} / t.month / t.day};
  return day.time_since_epoch() + std::chrono::hours{t.hour} + std::chrono::minutes{t.minute} +
         std::chrono::seconds{t.second} + microseconds{t.nanosecond / 1000};
}

}  // namespace

std::optional<int64_t> TimeLimitMillisecondsLeft() {
  if (!Caller.TimeRunsOut) return std::nullopt;
  microseconds left = Since1970(*Caller.TimeRunsOut) - Since1970(TheHost().Now());
  return std::chrono::ceil<std::chrono::milliseconds>(left).count();
}

void CheckTimeLimit() {
  std::optional<int64_t> left = TimeLimitMillisecondsLeft();
  if (left && *left <= 0) Call.TimeExpired = true;
}

}  // namespace vellorim
