#include "terminal/choose_caller_charset.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/charset.h"
#include "core/escape_sequence.h"
#include "core/read_number.h"
#include "core/records.h"
#include "platform/host.h"
#include "terminal/operator_keys.h"
#include "terminal/serial/serial_ops.h"

namespace vellorim {
namespace {

// From column 1, "é" in UTF-8 (0xC3 0xA9): one cell on a UTF-8 terminal, two glyphs on a
// code-page 437 one ("├⌐"); neither byte is a C1 control that an 8-bit terminal might act
// on. Then the request for the cursor position.
constexpr std::string_view kProbe = "\r\xC3\xA9\x1b[6n";
// Clears whatever the probe drew and the terminal echoed of it, to the end of the line, the
// cursor back at column 1.
constexpr std::string_view kProbeErased = "\r\x1b[K\r";
constexpr int kUtf8Column = 2;
// A terminal that has not answered by then never will: it is taken as code page 437. A
// telnet line tells how far away the client is: the answer may take a few of its round trips,
// but no less than a terminal needs to answer at all.
constexpr int64_t kAnswerLimitMs = 800;
constexpr int64_t kShortestAnswerLimitMs = 150;
constexpr int64_t kRoundTripsForAnswer = 4;
// More bytes than a few typed keys and an answer: the caller is pasting, the probe gives up.
constexpr size_t kBytesReadLimit = 256;

// The column of a cursor-position report (ESC [ row ; column R) that the bytes end with.
std::optional<int> ReportedColumnAtEnd(std::string_view bytes) {
  size_t escape = bytes.rfind('\x1b');
  if (escape == std::string_view::npos) return std::nullopt;
  EscapeSequence report = ParseEscapeSequence(bytes.substr(escape));
  if (report.kind != EscapeSequence::Kind::Complete || report.length != bytes.size() - escape ||
      report.introducer != '[' || report.final_byte != 'R') {
    return std::nullopt;
  }
  size_t semicolon = report.parameters.find(';');
  if (semicolon == std::string_view::npos) return std::nullopt;
  std::string_view row = report.parameters.substr(0, semicolon), column = report.parameters.substr(semicolon + 1);
  if (row.empty() || column.empty() || row.size() > 4 || column.size() > 4) return std::nullopt;
  if (!ReadDecimalDigits(row)) return std::nullopt;
  return ReadDecimalDigits(column);
}

// How long the answer may take; read again while the probe waits, as the client's first
// telnet answers may come meanwhile.
int64_t AnswerLimitMs() {
  int round_trip_ms = SerialRoundTripMs();
  if (round_trip_ms < 0) return kAnswerLimitMs;
  return std::clamp<int64_t>(kRoundTripsForAnswer * round_trip_ms, kShortestAnswerLimitMs, kAnswerLimitMs);
}

// Asks the terminal and reads its answer through the one poll loop, for a short while at
// most. Whatever else the caller sent meanwhile is put back, in order, to be read as keys.
// A caller who hangs up meanwhile ends the probe, not the call: the call's start is logged
// with the set chosen, and the next send finds the caller gone.
Charset ProbeCallerCharset() {
  bool armed = Call.CarrierLostArmed;
  DisarmCarrierLost();
  SerialSendText(kProbe);
  int64_t started = TheHost().SteadyMilliseconds();
  std::string received;
  std::optional<int> column;
  while (!column && received.size() < kBytesReadLimit) {
    if (SerialDataReady()) {
      received += static_cast<char>(SerialReadByte());
      column = ReportedColumnAtEnd(received);
      continue;
    }
    int64_t left = started + AnswerLimitMs() - TheHost().SteadyMilliseconds();
    if (left <= 0 || !SerialFlush()) break;
    // The local keyboard is the operator's, as in every wait of a call: a key waiting there
    // must not end the wait again and again.
    if (std::optional<std::string> key = TheHost().ReadKey()) TakeOperatorKey(*key);
    TheHost().WaitForInput(static_cast<int>(left));
  }
  if (column) received.erase(received.rfind('\x1b'));
  SerialPutBack(received);
  if (SerialFlush()) SerialSendText(kProbeErased);  // not to a caller who is gone
  if (armed) ArmCarrierLost();
  return column == kUtf8Column ? Charset::Utf8 : Charset::Cp437;
}

}  // namespace

void ChooseCallerCharset(bool line_open) {
  if (Config.CallerCharset) {
    Terminal.CallerCharset = *Config.CallerCharset;
  } else if (line_open && !LocalMode() && Caller.AnsiColor) {
    Terminal.CallerCharset = ProbeCallerCharset();
  } else {
    Terminal.CallerCharset = Charset::Cp437;
  }
}

}  // namespace vellorim
