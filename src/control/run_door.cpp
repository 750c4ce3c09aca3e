#include "control/run_door.h"

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "calendar/calendar.h"
#include "calendar/prompt_for_date.h"
#include "caller/caller_profile.h"
#include "caller/read_drop_file.h"
#include "control/door_arguments.h"
#include "control/exits.h"
#include "control/read_config.h"
#include "core/diversions.h"
#include "core/records.h"
#include "entries/run_display.h"
#include "entries/show_welcome.h"
#include "platform/dos_names.h"
#include "platform/host.h"
#include "terminal/choose_caller_charset.h"
#include "terminal/open_port.h"
#include "terminal/operator_messages.h"
#include "terminal/output.h"
#include "terminal/page_pause.h"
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
  Require(ConfigFailure(ReadConfig(ConfigFileOf(arguments))));
  Require(ChooseDropFile(arguments));
  StartupFailureKind drop_file = ReadDropFile(Call.DropFilePath);
  if (drop_file == StartupFailureKind::DropFileWrongFormat) {
    LogOperatorLine("Drop file " + Call.DropFilePath +
                    ": its lines show none of DOOR.SYS, CALLINFO.BBS, "
                    "DOOR32.SYS (11 lines, comm type 0 to 2, a handle) or DORINFO1.DEF");
  }
  Require(drop_file);
}

void StartUp(const DoorArguments& arguments) {
  Caller.NodeNumber = arguments.node;
  ReadCallFiles(arguments);
  if (arguments.node > 0) Caller.NodeNumber = arguments.node;  // the board's command line knows best
  DeriveCallerProfile();
  StartupFailureKind port = OpenPort();
  ChooseCallerCharset(port == StartupFailureKind::None);
  TheHost().LineSettled();
  LogCallStart();  // once the line is open and the caller's character set known
  Require(port);
  if (TheHost().ConsoleHeldElsewhere())
    LogOperatorLine("Another door has this terminal as its console: none for this call.");
  if (TheHost().ConsoleInBackground()) {
    LogOperatorLine("The door runs in the background of its terminal: no console for this call.");
  }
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

// The exit of a failure that escaped a step.
std::function<void()> FailureExit(int code, std::string file = "") {
  return [code, file = std::move(file)] { HandleRuntimeFailure(code, file); };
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
  Terminal.PagePrompt = PagePause;  // until an exit starts
  std::function<void()> exit_step;
  try {
    StartUp(arguments);
    RunCallLoop();
  } catch (const CallEnded&) {
    return 0;
  } catch (const CarrierLostSignal&) {
    exit_step = HandleCarrierLoss;
  } catch (const OperatorEndedCall&) {
    exit_step = EndByOperator;
  } catch (const TimeLimitReached&) {
    exit_step = EndForTimeLimit;
  } catch (const IdleLimitReached&) {
    exit_step = EndForInactivity;
  } catch (const LocalInputEnded&) {
    exit_step = ReturnToBoard;
  } catch (const DoorFailure& failure) {
    exit_step = FailureExit(failure.Code(), failure.File());
  } catch (const std::bad_alloc&) {
    exit_step = FailureExit(failure_code::kOutOfMemory);
  } catch (const std::out_of_range&) {
    exit_step = FailureExit(failure_code::kSubscriptOutOfRange);
  } catch (const std::length_error&) {
    exit_step = FailureExit(failure_code::kIllegalFunctionCall);
  } catch (...) {
    exit_step = FailureExit(failure_code::kDeviceIoError);  // the last resort: a failure of no known kind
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
