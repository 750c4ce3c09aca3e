// The state of the call that decides between the steps of the run.
#pragma once

#include <cstdint>
#include <string>

namespace vellorim {

enum class StartupFailureKind { None, ConfigMissing, ConfigWrongFormat, DropFileMissing, FossilInitFailed, PortError };

struct CallState {
  int16_t PortNumber = 0;  // 0: no port open, the door serves the local screen only
  StartupFailureKind StartupFailure = StartupFailureKind::None;
  std::string DropFileName;
  bool QuitRequested = false;
  bool TimeExpired = false;
  int PortErrorCode = 0;  // the system's error number when the port line cannot be opened
};

extern CallState Call;

inline bool LocalMode() { return Call.PortNumber == 0; }

// The program title, shown in the welcome line and on the status bar.
inline constexpr char kProgramTitle[] = "Vellorim";

}  // namespace vellorim
