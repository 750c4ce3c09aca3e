// Choosing the caller's character set: CHARSET=, and the cursor-position probe that AUTO
// runs on every line of a colour call.
#include "terminal/choose_caller_charset.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/records.h"
#include "support/call_harness.h"
#include "terminal/caller_line.h"
#include "terminal/serial/serial_ops.h"

namespace vellorim::testing {
namespace {

const std::string kProbe = "\r\xC3\xA9\x1b[6n";
const std::string kErased = "\r\x1b[K\r";

// The probe's line: colour, AUTO, the terminal's answers scripted; the caller does not hang
// up when the script ends, so a terminal that never answers is one that stays silent.
struct ProbedLine : CallerLine {
  ProbedLine() {
    WithColor();
    call.kit.cursor_report.reset();
    call.kit.hang_up_at_end = false;
  }
  // The bytes the door reads from here on, up to the first the line does not have ready.
  std::string Unread() {
    std::string bytes;
    while (SerialDataReady()) bytes += static_cast<char>(SerialReadByte());
    return bytes;
  }
};

struct AnswerCase {
  const char* what;
  std::string answer;  // everything the terminal and the caller send during the probe
  Charset chosen;
  std::string kept;  // what the door reads afterwards, in order
};

TEST(CallerCharset, TheProbeReadsTheCursorColumnAndKeepsEveryOtherByte) {
  const AnswerCase cases[] = {
      {"one cell: UTF-8", "\x1b[12;2R", Charset::Utf8, ""},
      {"two cells: code page 437", "\x1b[12;3R", Charset::Cp437, ""},
      {"keys before and after the answer", "7/\x1b[1;2R4\r", Charset::Utf8, "7/4\r"},
      {"a lone ESC typed before the answer", "\x1b\x1b[1;2R", Charset::Utf8, "\x1b"},
      {"column 2 without a row is no answer", "\x1b[;2R", Charset::Cp437, "\x1b[;2R"},
      {"no answer, keys typed", "abc", Charset::Cp437, "abc"},
      {"no answer at all", "", Charset::Cp437, ""},
  };
  for (const AnswerCase& c : cases) {
    ProbedLine line;
    if (!c.answer.empty()) line.call.kit.chunks = {c.answer};
    double start = line.call.host.now.SecondsSinceMidnight();
    ChooseCallerCharset(true);
    EXPECT_EQ(Terminal.CallerCharset, c.chosen) << c.what;
    EXPECT_EQ(line.call.Sent(), kProbe + kErased) << c.what;
    EXPECT_EQ(line.Unread(), c.kept) << c.what;
    EXPECT_LT(line.call.host.now.SecondsSinceMidnight() - start, 1.0) << c.what;
  }
}

// Bytes that keep coming without an answer end the probe as well: the caller is pasting.
TEST(CallerCharset, AFloodOfKeysEndsTheProbe) {
  ProbedLine line;
  const std::string flood(1000, 'x');
  line.call.kit.chunks = {flood + "\x1b[1;2R"};
  ChooseCallerCharset(true);
  EXPECT_EQ(Terminal.CallerCharset, Charset::Cp437);
  EXPECT_EQ(line.Unread(), flood + "\x1b[1;2R");
}

// The kept keys go with the rest of the input when a prompt empties it.
TEST(CallerCharset, KeptKeysAreFlushedWithTheRestOfTheInput) {
  ProbedLine line;
  line.call.kit.chunks = {"ab\x1b[1;2Rcd"};
  ChooseCallerCharset(true);
  SerialFlushInput();
  EXPECT_EQ(line.Unread(), "");
}

// The answer may take a few of the telnet client's round trips, within 150 ms and 0.8 s; a
// line that tells none (not telnet, or no answer to the door's offers yet) waits 0.8 s.
TEST(CallerCharset, ASilentTerminalIsWaitedForAsLongAsTheLineNeeds) {
  const struct {
    int round_trip_ms;
    int64_t waited_ms;
  } cases[] = {{-1, 800}, {0, 150}, {20, 150}, {100, 400}, {150, 600}, {500, 800}};
  for (const auto& c : cases) {
    ProbedLine line;
    line.call.kit.round_trip_ms = c.round_trip_ms;
    int64_t start = line.call.host.steady_ms;
    ChooseCallerCharset(true);
    EXPECT_EQ(Terminal.CallerCharset, Charset::Cp437) << c.round_trip_ms;
    EXPECT_EQ(line.call.host.steady_ms - start, c.waited_ms) << c.round_trip_ms;
  }
}

// A caller who hangs up while the terminal is asked ends the probe at once; the call is
// logged as started, with the set it got, and as ended by the carrier loss.
TEST(CallerCharset, ACallerWhoHangsUpDuringTheProbeIsLoggedFromStartToEnd) {
  CallHarness call;
  call.WriteFile("MIRALCON.CFG", "BBSNAME=Test Board\r\nLOGFILE=door.log\r\n");
  call.WriteFile("DOOR.SYS", DropFileLines({{1, "COM1:"}, {10, "Anna Smith"}, {19, "60"}, {20, "GR"}}, 52));
  call.host.environment = {{"WCPORTID", "1"}, {"WCIRQID", "4"}};
  call.kit.cursor_report.reset();  // the caller is gone before any answer
  int64_t start = call.host.steady_ms;
  EXPECT_EQ(call.Run(), 0);
  ASSERT_EQ(call.host.log.size(), 3u);
  EXPECT_NE(call.host.log[0].find("Call of Anna Smith started (DOOR.SYS, CP437)."), std::string::npos);
  EXPECT_NE(call.host.log[1].find("Carrier lost ... returning to main menu."), std::string::npos);
  EXPECT_NE(call.host.log[2].find("Call of Anna Smith ended: carrier lost."), std::string::npos);
  EXPECT_EQ(call.Sent(), kProbe);
  EXPECT_LT(call.host.steady_ms - start, 800);
}

struct NoProbeCase {
  const char* what;
  std::optional<Charset> configured;
  bool color, local;
  Charset chosen;
  bool line_open = true;  // false: OpenPort failed
};

// Only AUTO on a colour call asks the terminal; elsewhere nothing is sent: a caller without
// colour never gets an escape sequence.
TEST(CallerCharset, EverywhereElseNothingIsAsked) {
  const NoProbeCase cases[] = {
      {"CHARSET=UTF-8", Charset::Utf8, true, false, Charset::Utf8},
      {"CHARSET=CP437", Charset::Cp437, true, false, Charset::Cp437},
      {"AUTO, no colour", std::nullopt, false, false, Charset::Cp437},
      {"AUTO, local", std::nullopt, true, true, Charset::Cp437},
      {"UTF-8, local", Charset::Utf8, false, true, Charset::Utf8},
      {"AUTO, the port failed", std::nullopt, true, false, Charset::Cp437, false},
      {"UTF-8, the port failed", Charset::Utf8, true, false, Charset::Utf8, false},
  };
  for (const NoProbeCase& c : cases) {
    ProbedLine line;
    Config.CallerCharset = c.configured;
    Caller.AnsiColor = c.color;
    if (c.local) line.InLocalMode();
    line.call.kit.chunks = {"\x1b[1;2R"};
    ChooseCallerCharset(c.line_open);
    EXPECT_EQ(Terminal.CallerCharset, c.chosen) << c.what;
    EXPECT_EQ(line.call.Sent(), "") << c.what;
  }
}

}  // namespace
}  // namespace vellorim::testing
