// The caller's profile: what the board's drop file says of the caller, and what follows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/host.h"

namespace vellorim {

struct CallerInfo {
  std::string FullName;
  std::string ConnectSpeed;
  int32_t SecurityLevel = 0;
  int32_t MinutesRemaining = 0;
  std::string GraphicsMode;
  int32_t PageLength = 0;  // 0: no paging
  int16_t DataBits = 0;
  int16_t Parity = 0;
  std::string PortMode;
  std::string PortName;
  std::string PortSpeed;
  std::string AuthorizedUntil;
  std::string FirstName;
  bool AnsiColor = false;
  // The instant at which the caller's time runs out; none when the drop file sets no limit.
  std::optional<LocalDateTime> TimeRunsOut;
};

extern CallerInfo Caller;

// Fills Caller from the drop file, in the layout its name selects.
void ReadDropFile(const std::string& file_name);
// Completes AuthorizedUntil, the colour use and the first name.
void DeriveCallerProfile();
// Sets TimeExpired once the caller's authorised time has run out.
void CheckTimeLimit();

}  // namespace vellorim
