#include <tuple>

#include "caller/caller_profile.h"
#include "core/records.h"
#include "platform/host.h"

namespace vellorim {
namespace {

auto Ordered(const LocalDateTime& t) {
  return std::tie(t.year, t.month, t.day, t.hour, t.minute, t.second, t.nanosecond);
}

}  // namespace

void CheckTimeLimit() {
  if (!Caller.TimeRunsOut) return;
  LocalDateTime now = TheHost().Now();
  if (Ordered(now) >= Ordered(*Caller.TimeRunsOut)) Call.TimeExpired = true;
}

}  // namespace vellorim
