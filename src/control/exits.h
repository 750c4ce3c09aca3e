// Every way a call ends. None of these returns: each finishes in ReturnToBoard, which
// ends the call by throwing CallEnded to RunDoor.
#pragma once

#include <cstdint>
#include <string>

namespace vellorim {

[[noreturn]] void ReportStartupFailure();
[[noreturn]] void HandleCarrierLoss();
// file: the path of the file that failed, named in the log; empty when no file did.
[[noreturn]] void HandleRuntimeFailure(int code, const std::string& file = "");
// The operator ended the call from the local keyboard.
[[noreturn]] void EndByOperator();
[[noreturn]] void EndForTimeLimit();
// No key came at a prompt within the idle limit: the caller is told why and sent back.
[[noreturn]] void EndForInactivity();
[[noreturn]] void ReturnToBoard();
// The operator log's lines at the start of a call (with where the caller is, on a TCP line)
// and at its end (with how it ended).
void LogCallStart();
void LogCallEnd();
// Waits a number of seconds in tenth-second ticks, or less when a local key is pressed or
// an ending signal arrives. What was sent reaches the caller before it waits; a caller who
// leaves meanwhile ends it: as a carrier loss before an exit has started, quietly after.
void TimedPause(int16_t seconds);

}  // namespace vellorim
