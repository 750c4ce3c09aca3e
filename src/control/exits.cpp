#include "control/exits.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "caller/read_drop_file.h"
#include "core/ascii.h"
#include "core/diversions.h"
#include "core/path.h"
#include "core/records.h"
#include "platform/host.h"
#include "terminal/operator_keys.h"
#include "terminal/operator_messages.h"
#include "terminal/output.h"
#include "terminal/serial/serial_ops.h"

namespace vellorim {
namespace {

std::string StartupFailureMessage() {
  switch (Call.StartupFailure) {
    case StartupFailureKind::ConfigMissing: return " Unable to locate configuration file.";
    case StartupFailureKind::ConfigWrongFormat: return " Configuration file in wrong format.";
    case StartupFailureKind::DropFileMissing: return " Unable to locate DOOR.SYS file.";
    case StartupFailureKind::DropFileWrongFormat: return " Drop file in wrong format.";
    case StartupFailureKind::FossilInitFailed: return " Unable to initialize FOSSIL port.";
    case StartupFailureKind::PortError:
      return "Error on port " + std::to_string(Call.PortNumber) + " at  " + std::to_string(Call.PortErrorCode);
    default: return "";
  }
}

// Tenths of a second, rounded and kept within 0 to 999, so the count repeats every 100 seconds.
// WaitForTickAfter tests only whether it differs, never which is greater, so the wrap and midnight
// do no harm.
int TenthSecondTick() {
  double seconds = TheHost().Now().SecondsSinceMidnight();
  return static_cast<int>(std::lround(seconds * 10)) % 1000;
}

// Blocks until the tenth-second tick differs from the one given; false when an ending
// signal or the caller leaving cut the wait short. What was sent reaches the caller first.
// The caller's keys that arrive meanwhile are dropped: a hang-up can wait behind them (a TCP
// close comes after the bytes the line could not yet take), and so is seen at once.
bool WaitForTickAfter(int tick) {
  for (;;) {
    if (!FlushOutput() || TheHost().EndRequested()) return false;
    if (TenthSecondTick() != tick) return true;
    double tenths = TheHost().Now().SecondsSinceMidnight() * 10;
    double to_next = (std::floor(tenths + 0.5) + 0.5 - tenths) * 100;  // ms until the tick turns
    if (!LocalMode() && SerialDataReady() != 0) SerialFlushInput();
    TheHost().WaitForLocalKey(std::max(1, static_cast<int>(std::ceil(to_next))));
  }
}

// A file named relative to the working directory, named from the root, so that the log says
// which of twenty nodes' files it was.
std::string FullPath(const std::string& file) {
  if (file.starts_with("/")) return file;
  return TheHost().WorkingDirectory() + "/" + file;
}

// The drop file's own name: a DORINFO3.DEF read in the layout of DORINFO1.DEF is logged as
// what it is.
std::string DropFileNameForLog() {
  if (Call.DropFileName != LayoutName(DropFileLayout::Dorinfo)) return Call.DropFileName;
  return UpperCasedAscii(FileNameOf(Call.DropFilePath));
}

// From here on the call loop never runs again, and no paging prompt is shown.
void BeginExit() {
  Call.ExitStarted = true;
  Terminal.PagePrompt = nullptr;
}

// An ending the caller is told of: the line in Yellow, in the log too, then the goodbye.
[[noreturn]] void TellCallerWhyAndReturn(const std::string& message, const char* end_reason) {
  SetColor(TextColor::Yellow);
  SendNewLine();
  SendLine(message);
  LogOperatorLine(message);
  Call.EndReason = end_reason;
  ReturnToBoard();
}

}  // namespace

void ReportStartupFailure() {
  BeginExit();
  // Built before PortNumber is cleared, since the port error message names the port.
  std::string message = StartupFailureMessage();
  Call.PortNumber = 0;  // a port that failed to open is neither written to nor closed
  SendNewLine();
  ShowOperatorMessage(message);
  Call.EndReason = "start-up failure";
  ReturnToBoard();
}

void HandleCarrierLoss() {
  BeginExit();
  if (Call.PortNumber > 0) SerialClose();
  Call.PortNumber = 0;
  // A SIGTERM is the board or the system stopping the door, and the log says so.
  bool shutdown = TheHost().ShutdownRequested();
  ShowOperatorMessage(shutdown ? " Shut down (SIGTERM) ... returning to main menu."
                               : " Carrier lost ... returning to main menu.");
  Call.EndReason = shutdown ? "shutdown" : "carrier lost";
  ReturnToBoard();
}

void HandleRuntimeFailure(int code, const std::string& file) {
  BeginExit();
  std::string report = "Error type: " + std::to_string(code) + "  has occurred.";
  WriteLocalLine(report);
  LogOperatorLine(report);
  if (!file.empty()) LogOperatorLine("Error " + std::to_string(code) + " on the file " + FullPath(file));
  Call.EndReason = "error " + std::to_string(code);
  TimedPause(3);
  ReturnToBoard();
}

void EndForTimeLimit() {
  BeginExit();
  TellCallerWhyAndReturn(" Sorry, " + Caller.FirstName + " - your time has expired for this call.", "time expired");
}

void EndForInactivity() {
  BeginExit();
  TellCallerWhyAndReturn(" Sorry, " + Caller.FirstName + " - no key was pressed for " +
                             std::to_string(Config.IdleSeconds) + " seconds, so the call ends.",
                         "idle");
}

void EndByOperator() {
  BeginExit();
  ShowOperatorMessage(" Call ended by the operator.");
  Call.EndReason = "by the operator";
  ReturnToBoard();
}

void ReturnToBoard() {
  BeginExit();
  Terminal.LineCount = 0;
  SendNewLine();
  SetColor(TextColor::Yellow);
  SendLine(" Returning to main menu.");
  SendNewLine();
  ResetCallerAttributes();  // whatever the board shows next starts in the terminal's own colours
  if (Call.PortNumber != 0) TimedPause(2);
  EndOperatorKeyList();
  if (Call.PortNumber > 0) SerialClose();
  Call.PortNumber = 0;
  PcScreen& screen = TheHost().Screen();
  screen.SetWindow(1, PcScreen::kRows);
  screen.SetColor(7, 0);
  LogCallEnd();
  throw CallEnded{};
}

void LogCallStart() {
  std::string from = SerialPeerAddress();
  std::string call = Caller.FullName.empty() ? "Call" : "Call of " + Caller.FullName;
  LogOperatorLine(call + " started (" + DropFileNameForLog() + ", " + std::string(CharsetName(Terminal.CallerCharset)) +
                  ")" + (from.empty() ? "" : " from " + from) + ".");
}

void LogCallEnd() {
  // An ending that set no reason of its own, such as a direct call of ReturnToBoard, is logged as
  // the caller leaving.
  std::string reason = Call.EndReason.empty() ? "caller left" : Call.EndReason;
  if (Caller.FullName.empty()) {
    LogOperatorLine("Call ended: " + reason + ".");
  } else {
    LogOperatorLine("Call of " + Caller.FullName + " ended: " + reason + ".");
  }
}

void TimedPause(int16_t seconds) {
  // Ten ticks make a second, but the first may already be partly over: 2 seconds are 20 ticks and
  // take about 1.9 to 2.0 seconds. Zero or less does not wait at all.
  int remaining = seconds * 10;
  while (remaining > 0) {
    if (!WaitForTickAfter(TenthSecondTick())) return;
    --remaining;
    if (TheHost().ReadKey()) remaining = 0;
  }
}

}  // namespace vellorim
