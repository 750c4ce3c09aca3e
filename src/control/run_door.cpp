#include "control/run_door.h"

#include <functional>
#include <new>
#include <stdexcept>

#include "calendar/calendar.h"
#include "calendar/date_entry.h"
#include "caller/caller_profile.h"
#include "control/door_arguments.h"
#include "control/exits.h"
#include "control/read_config.h"
#include "core/diversions.h"
#include "core/records.h"
#include "entries/display.h"
#include "entries/entry_tables.h"
#include "platform/dos_names.h"
#include "platform/host.h"
#include "terminal/caller_charset.h"
#include "terminal/operator_messages.h"
#include "terminal/output.h"
#include "terminal/port.h"
#include "terminal/serial/serial_ops.h"

namespace vellorim {
namespace {

StartupFailureKind ConfigFailure(ConfigOutcome outcome) {
  switch (outcome) {
    case ConfigOutcome::ConfigMissing: return StartupFailureKind::ConfigMissing;
    case ConfigOutcome::ConfigWrongFormat: return StartupFailureKind::ConfigWrongFormat;
    case ConfigOutcome::Success: break;
  }
  return StartupFailureKind::None;
}

// A start-up step's outcome: a failure ends the call with its report.
void Require(StartupFailureKind outcome) {
  if (outcome == StartupFailureKind::None) return;
  Call.StartupFailure = outcome;
  ReportStartupFailure();
}

// The configuration and the drop file, found in one listing of each directory.
void ReadCallFiles(const DoorArguments& arguments) {
  SharedListings one_listing_per_directory;
  Require(ConfigFailure(ReadConfig()));
  Require(ChooseDropFile(arguments));
  Require(ReadDropFile(Call.DropFilePath));
}

void StartUp(const DoorArguments& arguments) {
  Caller.NodeNumber = arguments.node;
  ReadCallFiles(arguments);
  if (arguments.node > 0) Caller.NodeNumber = arguments.node;  // the board's command line knows best
  DeriveCallerProfile();
  StartupFailureKind port = OpenPort();
  ChooseCallerCharset(port == StartupFailureKind::None);
  LogCallStart();  // once the line is open and the caller's character set known
  Require(port);
  if (TheHost().ConsoleHeldElsewhere()) LogOperatorLine("Another door has this terminal as its console: none for this call.");
  ShowWelcome();
  CheckDataDirectory();
  ReadSystemYear();
}

[[noreturn]] void RunCallLoop() {
  for (;;) {
    PromptForDate();
    SendNewLine();
    if (Call.TimeExpired) EndForTimeLimit();
    if (Call.QuitRequested) ReturnToBoard();
    RunDisplay();
  }
}

// The file whose failure escaped a step; empty when no file failed.
std::string FailedFileOf(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const DoorFailure& door_failure) {
    return door_failure.File();
  } catch (...) {
    return "";
  }
}

// The failure code of an exception that escaped a step.
int FailureCodeOf(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const DoorFailure& door_failure) {
    return door_failure.Code();
  } catch (const std::bad_alloc&) {
    return failure_code::kOutOfMemory;
  } catch (const std::out_of_range&) {
    return failure_code::kSubscriptOutOfRange;
  } catch (const std::length_error&) {
    return failure_code::kIllegalFunctionCall;
  } catch (...) {
    return failure_code::kDeviceIoError;
  }
}

// The last way out when an exit itself fails: the port closed and the local screen as
// ReturnToBoard leaves it. Nothing can be reported any more, so a failure here is dropped.
void EndAfterFailedExit() {
  if (Call.PortNumber > 0) {
    try {
      SerialClose();
    } catch (...) {
    }
  }
  Call.PortNumber = 0;
  PcScreen& screen = TheHost().Screen();
  screen.SetWindow(1, PcScreen::kRows);
  screen.SetColor(7, 0);
  try {
    LogCallEnd();
  } catch (...) {
  }
}

// The exit that a diversion out of start-up or the call loop leads to.
std::function<void()> ExitFrom(std::exception_ptr diversion) {
  try {
    std::rethrow_exception(diversion);
  } catch (const CarrierLostSignal&) {
    return HandleCarrierLoss;
  } catch (const OperatorEndedCall&) {
    return EndByOperator;
  } catch (const TimeLimitReached&) {
    return EndForTimeLimit;
  } catch (const IdleLimitReached&) {
    return EndForInactivity;
  } catch (const LocalInputEnded&) {
    return ReturnToBoard;
  } catch (...) {
    int code = FailureCodeOf(diversion);
    std::string file = FailedFileOf(diversion);
    return [code, file] { HandleRuntimeFailure(code, file); };
  }
}

}  // namespace

int RunDoor(const DoorArguments& arguments) {
  ResetCallRecords();
  std::function<void()> exit_step;
  try {
    StartUp(arguments);
    RunCallLoop();
  } catch (const CallEnded&) {
    return 0;
  } catch (...) {
    exit_step = ExitFrom(std::current_exception());
  }
  // The call never runs again. A failure of the exit itself ends the call at once; a carrier
  // lost during it leads to HandleCarrierLoss, which leaves no port open, so the carrier
  // cannot be lost again.
  for (;;) {
    try {
      exit_step();
    } catch (const CallEnded&) {
      return 0;
    } catch (const CarrierLostSignal&) {
      exit_step = HandleCarrierLoss;
    } catch (...) {
      EndAfterFailedExit();
      return 0;
    }
  }
}

}  // namespace vellorim
