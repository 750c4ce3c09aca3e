// The caller's profile: what the board's drop file says of the caller, and what follows.
//   ReadDropFile, DropFileLayoutName, Door32NamesHandle  read_drop_file.cpp
//   DeriveCallerProfile  derive_caller_profile.cpp
//   CheckTimeLimit, TimeLimitMillisecondsLeft  check_time_limit.cpp
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/records.h"

namespace vellorim {

// The three drop files, in the order start-up looks for them; after them the node's
// DORINFOn.DEF, in the layout of kDorinfoName.
inline constexpr std::array<const char*, 3> kDropFileNames = {"DOOR.SYS", "CALLINFO.BBS", "DOOR32.SYS"};
inline constexpr char kDorinfoName[] = "DORINFO1.DEF";

// The layout (of kDropFileNames or kDorinfoName) that a path's last component names in any
// case (DORINFOn.DEF for any n); empty for any other name.
std::string DropFileLayoutName(std::string_view path);
// Fills Caller from the drop file at a path, in the layout its name selects, or under a name
// of its own the layout its lines show; sets DropFileName to the layout. Gives
// DropFileWrongFormat for a file whose layout cannot be told, or a DOOR32.SYS with a line
// missing or a line it cannot tell, else None.
[[nodiscard]] StartupFailureKind ReadDropFile(const std::string& file_name);
// A DOOR32.SYS for a remote call: comm type 1 or 2 and a descriptor number as its handle.
bool Door32NamesHandle(const std::string& file_name);
// Completes AuthorizedUntil, the colour use and the first name.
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
