#include "control/run_door.h"

#include <functional>
#include <new>
#include <stdexcept>

#include "calendar/calendar.h"
#include "calendar/date_entry.h"
#include "caller/caller_profile.h"
#include "control/exits.h"
#include "control/read_config.h"
#include "core/diversions.h"
#include "core/records.h"
#include "entries/display.h"
#include "entries/entry_tables.h"
#include "platform/count_matching_files.h"
#include "platform/host.h"
#include "terminal/output.h"
#include "terminal/port.h"
#include "terminal/serial/serial_ops.h"

namespace vellorim {

namespace {

void StartUp() {
  switch (ReadConfig()) {
    case ConfigOutcome::ConfigMissing: Call.StartupFailure = StartupFailureKind::ConfigMissing; break;
    case ConfigOutcome::ConfigWrongFormat: Call.StartupFailure = StartupFailureKind::ConfigWrongFormat; break;
    case ConfigOutcome::Success: break;
  }
  if (Call.StartupFailure != StartupFailureKind::None) ReportStartupFailure();
  if (CountMatchingFiles("DOOR.SYS") > 0) {
    Call.DropFileName = "DOOR.SYS";
  } else if (CountMatchingFiles("CALLINFO.BBS") > 0) {
    Call.DropFileName = "CALLINFO.BBS";
  } else {
    Call.StartupFailure = StartupFailureKind::DropFileMissing;
    ReportStartupFailure();
  }
  ReadDropFile(Call.DropFileName);
  DeriveCallerProfile();
  OpenPort();
  if (Call.StartupFailure != StartupFailureKind::None) ReportStartupFailure();
  ShowWelcome();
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
}

}  // namespace

int RunDoor() {
  ResetCallRecords();
  std::function<void()> step = [] {
    StartUp();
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
      step = [code] { HandleRuntimeFailure(code); };
    }
    ending = true;
  }
}

}  // namespace vellorim
