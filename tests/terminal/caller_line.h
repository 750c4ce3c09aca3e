// A caller on port 1 for tests of single input operations: the records reset, the local
// text window of rows 1 to 23, and the carrier event armed, so that a script that runs
// out (the fake caller hangs up) ends in CarrierLostSignal instead of a wait for ever.
#pragma once

#include <string>

#include "calendar/calendar.h"
#include "core/records.h"
#include "core/text_color.h"
#include "support/call_harness.h"
#include "terminal/serial/serial_ops.h"

namespace vellorim::testing {

inline const std::string kYellow = "\x1b[1;33;40m";
inline const std::string kCyan = "\x1b[1;36;40m";
inline const std::string kWhite = "\x1b[1;37;40m";
inline const std::string kRed = "\x1b[1;31;40m";

// What the caller receives when one character is erased.
inline std::string Erased(int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += "\b \b";
  return bytes;
}

struct CallerLine {
  CallerLine() {
    call.Install();
    Call.PortNumber = 1;
    Caller = CallerInfo{};
    Date = ChosenDate{};
    call.host.screen.SetWindow(1, 23);
    ArmCarrierLost();
  }
  ~CallerLine() { DisarmCarrierLost(); }
  CallerLine(const CallerLine&) = delete;
  CallerLine& operator=(const CallerLine&) = delete;

  // The caller's terminal takes colour, as the caller profile sets it up.
  void WithColor() {
    Caller.AnsiColor = true;
    for (int c = 0; c < 7; ++c) Terminal.ColorSequences[c] = AnsiSequence(static_cast<TextColor>(c));
  }
  void InLocalMode() { Call.PortNumber = 0; }

  CallHarness call;
};

}  // namespace vellorim::testing
