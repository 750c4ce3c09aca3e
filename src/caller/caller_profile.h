// The caller's profile as the call uses it: what follows from the drop file's values, and the
// caller's time limit.
#pragma once

#include <cstdint>
#include <optional>

namespace vellorim {

// Completes AuthorizedUntil, the colour use and the first name; sets the terminal's colour
// sequences (TerminalState's ColorSequences and ColorCode) to match the colour use.
void DeriveCallerProfile();
// Moves the end of the caller's time by some minutes (fewer when negative), and the status
// bar's time with it when that is a time of day. A caller without a time limit keeps none.
void ChangeAuthorizedTime(int32_t minutes);
// Sets TimeExpired once the caller's authorised time has run out.
void CheckTimeLimit();
// Milliseconds until the caller's time runs out, rounded up: 0 or less once it has; none
// when the drop file sets no limit. Read from TimeRunsOut afresh at every call.
std::optional<int64_t> TimeLimitMillisecondsLeft();

}  // namespace vellorim
