// The caller's profile: what the board's drop file says of the caller, and what follows.
//   ReadDropFile         read_drop_file.cpp
//   DeriveCallerProfile  derive_caller_profile.cpp
//   CheckTimeLimit       check_time_limit.cpp
#pragma once

#include <string>

#include "core/records.h"

namespace vellorim {

// Fills Caller from the drop file, in the layout its name selects.
void ReadDropFile(const std::string& file_name);
// Completes AuthorizedUntil, the colour use and the first name.
void DeriveCallerProfile();
// Sets TimeExpired once the caller's authorised time has run out.
void CheckTimeLimit();

}  // namespace vellorim
