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

// The drop file the board named, or the first of the three in the current directory.
void ChooseDropFile(const std::string& drop_file_argument) {
  if (!drop_file_argument.empty()) {
    Call.DropFileName = DropFileLayoutName(drop_file_argument);
    Call.DropFilePath = drop_file_argument;
    if (CountMatchingFiles(drop_file_argument) == 0) Call.StartupFailure = StartupFailureKind::DropFileMissing;
    return;
  }
  for (const char* name : kDropFileNames) {
    if (CountMatchingFiles(name) > 0) {
      Call.DropFileName = Call.DropFilePath = name;
      return;
    }
  }
  Call.StartupFailure = StartupFailureKind::DropFileMissing;
}

void StartUp(const std::string& drop_file_argument) {
  switch (ReadConfig()) {
    case ConfigOutcome::ConfigMissing: Call.StartupFailure = StartupFailureKind::ConfigMissing; break;
    case ConfigOutcome::ConfigWrongFormat: Call.StartupFailure = StartupFailureKind::ConfigWrongFormat; break;
    case ConfigOutcome::Success: break;
  }
  if (Call.StartupFailure != StartupFailureKind::None) ReportStartupFailure();
  ChooseDropFile(drop_file_argument);
  if (Call.StartupFailure != StartupFailureKind::None) ReportStartupFailure();
  ReadDropFile(Call.DropFilePath);
  if (Call.StartupFailure != StartupFailureKind::None) ReportStartupFailure();
  DeriveCallerProfile();
  LogCallStart();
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
  try {
    LogCallEnd();
  } catch (...) {
  }
}

}  // namespace

int RunDoor(const std::string& drop_file_argument) {
  ResetCallRecords();
  std::function<void()> step = [&drop_file_argument] {
    StartUp(drop_file_argument);
    RunCallLoop();
  };
  bool ending = false;  // an exit has started; the call loop never runs again
  for (;;) {
    try {
      step();
    } catch (const CallEnded&) {
      return 0;
    } catch (const TimeLimitReached&) {
      step = EndForTimeLimit;
    } catch (const IdleLimitReached&) {
      step = EndForInactivity;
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
