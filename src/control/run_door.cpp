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
#include "platform/host.h"
#include "terminal/operator_messages.h"
#include "terminal/output.h"
#include "terminal/port.h"
#include "terminal/serial/serial_ops.h"

namespace vellorim {
namespace {

void StartUp(const DoorArguments& arguments) {
  Caller.NodeNumber = arguments.node;
  switch (ReadConfig()) {
    case ConfigOutcome::ConfigMissing: Call.StartupFailure = StartupFailureKind::ConfigMissing; break;
    case ConfigOutcome::ConfigWrongFormat: Call.StartupFailure = StartupFailureKind::ConfigWrongFormat; break;
    case ConfigOutcome::Success: break;
  }
  if (Call.StartupFailure != StartupFailureKind::None) ReportStartupFailure();
  ChooseDropFile(arguments);
  if (Call.StartupFailure != StartupFailureKind::None) ReportStartupFailure();
  ReadDropFile(Call.DropFilePath);
  if (arguments.node > 0) Caller.NodeNumber = arguments.node;  // the board's command line knows best
  if (Call.StartupFailure != StartupFailureKind::None) ReportStartupFailure();
  DeriveCallerProfile();
  LogCallStart();
  OpenPort();
  if (Call.StartupFailure != StartupFailureKind::None) ReportStartupFailure();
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

}  // namespace

int RunDoor(const DoorArguments& arguments) {
  ResetCallRecords();
  std::function<void()> step = [&arguments] {
    StartUp(arguments);
    RunCallLoop();
  };
  bool ending = false;  // an exit has started; the call loop never runs again
  for (;;) {
    try {
      step();
    } catch (const CallEnded&) {
      return 0;
    } catch (const CarrierLostSignal&) {
      // HandleCarrierLoss leaves no port open, so the carrier cannot be lost again.
      step = HandleCarrierLoss;
    } catch (const OperatorEndedCall&) {
      step = EndByOperator;
    } catch (const LocalInputEnded&) {
      if (ending) {
        EndAfterFailedExit();
        return 0;
      }
      step = ReturnToBoard;
    } catch (...) {
      if (ending) {
        EndAfterFailedExit();
        return 0;
      }
      int code = FailureCodeOf(std::current_exception());
      std::string file = FailedFileOf(std::current_exception());
      step = [code, file] { HandleRuntimeFailure(code, file); };
    }
    ending = true;
  }
}

}  // namespace vellorim
