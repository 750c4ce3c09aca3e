// Whole calls of a caller who stops typing: the idle limit ends the call after a warning, and
// the caller's authorised time ends a wait for a key as the minute turns, whatever the page
// length. The caller's bytes are compared byte for byte; the clock moves only as the door waits.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "control/run_door.h"
#include "platform/host.h"
#include "platform/serial_kit.h"
#include "support/call_harness.h"

namespace vellorim::testing {
namespace {

const std::string kY = "\x1b[1;33;40m";
const std::string kC = "\x1b[1;36;40m";
const std::string kPrompt = " Enter date in the form MM/DD or press [enter] to quit: ";
const std::string kPaging = " [C]ontinue, [S]top, [N]onstop: ";
const std::string kGoodbye = "\r\n" + kY + " Returning to main menu.\r\n\r\n" + kColorReset;

// The caller's keys arrive at set times on the host's clock; the host's waits end when the
// next one arrives.
class ScheduledKit : public FakeKit {
 public:
  bool DataReady() override {
    while (!schedule.empty() && clock->steady_ms >= schedule.front().first) {
      chunks.push_back(schedule.front().second);
      schedule.pop_front();
    }
    return FakeKit::DataReady();
  }
  const FakeHost* clock = nullptr;
  std::deque<std::pair<int64_t, std::string>> schedule;  // at which millisecond, what
};

class ScheduledHost : public FakeHost {
 public:
  void WaitForInput(int timeout_ms) override {
    ++waits;
    if (kit != nullptr && !kit->schedule.empty()) {
      int64_t to_next = kit->schedule.front().first - steady_ms;
      if (timeout_ms < 0 || to_next < timeout_ms) timeout_ms = static_cast<int>(std::max<int64_t>(to_next, 0));
    }
    FakeHost::WaitForInput(timeout_ms);
    if (clock_set_forward_at_ms && steady_ms >= *clock_set_forward_at_ms) {
      clock_set_forward_at_ms.reset();
      now.hour += 2;  // the time of day only: the steady clock runs on
    }
  }
  ScheduledKit* kit = nullptr;
  int waits = 0;
  std::optional<int64_t> clock_set_forward_at_ms;  // when the wall clock jumps two hours ahead
};

class SilentCaller : public ::testing::Test {
 protected:
  void SetUp() override {
    Config("");
    DropFile("23", "30");
    call.WriteFile("MIRAL.JUL", CrLfLines({"B07041872 Calvin Coolidge", "D07041826 Thomas Jefferson",
                                           "S07041776 Declaration of Independence", "R07000000 Pay the phone bill"}));
  }
  void Config(const std::string& extra) {
    call.WriteFile("MIRALCON.CFG", "BBSNAME=Test Board\r\nLOGFILE=door.log\r\n" + extra);
  }
  void DropFile(const std::string& page_length, const std::string& minutes, const std::string& port = "COM2:") {
    call.WriteFile("DOOR.SYS", DropFileLines({{1, port},
                                              {2, "3"},
                                              {3, "8"},
                                              {5, "19200"},
                                              {10, "Anna Smith"},
                                              {15, "100"},
                                              {19, minutes},
                                              {20, "GR"},
                                              {21, page_length}},
                                             52));
  }
  // Runs the call with the caller's keys arriving at the given seconds after the start.
  int Run(std::deque<std::pair<int64_t, std::string>> schedule) {
    kit.clock = &host;
    kit.schedule = std::move(schedule);
    kit.hang_up_at_end = false;
    host.kit = &kit;
    host.root = call.root;
    host.line = &kit;
    host.now = LocalDateTime{2024, 7, 1, 12, 0, 30, 0};
    host.environment = {{"WCPORTID", "2"}, {"WCIRQID", "3"}};
    host.keyboard_ends = false;
    call.Install();
    InstallHost(host);
    InstallSerialKit(kit);
    return RunDoor();
  }
  // What the caller received from the first date prompt on.
  std::string FromPrompt() const {
    size_t prompt = kit.sent.find(kY + kPrompt);
    return prompt == std::string::npos ? kit.sent : kit.sent.substr(prompt);
  }
  std::string LastLog() const { return host.log.empty() ? "" : host.log.back(); }
  std::string Screen() const {
    std::string text;
    for (int row = 1; row <= 23; ++row) text += host.screen.RowText(row) + "\n";
    return text;
  }
  double Seconds() const { return host.steady_ms / 1000.0; }

  CallHarness call;
  ScheduledKit kit;
  ScheduledHost host;
};

std::string IdleWarning(int seconds) {
  return "\r\n" + kY + " Are you still there? Press a key within " + std::to_string(seconds) +
         " seconds, or the call ends.\r\n";
}

std::string IdleEnding(int seconds) {
  return "\r\n" + kY + " Sorry, Anna - no key was pressed for " + std::to_string(seconds) +
         " seconds, so the call ends.\r\n" + kGoodbye;
}

TEST_F(SilentCaller, AtTheDatePromptIsWarnedAMinuteBeforeAndLetGoAfterFiveMinutes) {
  ASSERT_EQ(Run({}), 0);
  EXPECT_EQ(FromPrompt(), kY + kPrompt + kC + IdleWarning(60) + kY + kPrompt + kC + IdleEnding(300));
  EXPECT_NEAR(Seconds(), 302, 0.2);  // the limit, then the goodbye pause
  EXPECT_NE(LastLog().find("Call of Anna Smith ended: idle."), std::string::npos) << LastLog();
  EXPECT_EQ(kit.calls.back(), "Close");
  EXPECT_NE(Screen().find(" Are you still there? Press a key within 60 seconds, or the call ends."), std::string::npos);
}

// Under two minutes the warning comes at half the time; what was typed is shown again after it.
TEST_F(SilentCaller, WithAShortLimitIsWarnedHalfwayAndKeepsWhatWasTyped) {
  Config("IDLE=60\r\n");
  ASSERT_EQ(Run({{1000, "7/"}}), 0);
  EXPECT_EQ(FromPrompt(), kY + kPrompt + kC + "7/" + IdleWarning(30) + kY + kPrompt + kC + "7/" + IdleEnding(60));
  EXPECT_NEAR(Seconds(), 1 + 60 + 2, 0.2);
}

// What is shown again after the warning comes from the call itself, never from the local
// screen: a door without a console (inetd, systemd, the second node on a shared terminal)
// sends the same bytes, the prompt in its own colour and a typed line longer than a screen
// row whole, keys beyond ASCII included.
TEST_F(SilentCaller, WithOrWithoutAConsoleShowsThePromptAndTheTypedLineAgainWhole) {
  Config("IDLE=60\r\n");
  std::string typed;
  for (int i = 0; i < 10; ++i) typed += "12345\x84\x94\x81/ ";  // 100 keys, ä ö ü among them
  std::string sent[2];
  for (bool console : {true, false}) {
    kit = ScheduledKit{};
    host = ScheduledHost{};
    if (!console) host.screen.LeaveUnseen();
    ASSERT_EQ(Run({{1000, typed}}), 0);
    sent[console] = kit.sent;
  }
  EXPECT_EQ(sent[false], sent[true]);
  size_t prompt = sent[true].find(kY + kPrompt);
  ASSERT_NE(prompt, std::string::npos);
  EXPECT_EQ(sent[true].substr(prompt),
            kY + kPrompt + kC + typed + IdleWarning(30) + kY + kPrompt + kC + typed + IdleEnding(60));
}

// The paging prompt is shown again after the warning, so that a key still erases it.
TEST_F(SilentCaller, AtThePagingPromptEndsTheSameWay) {
  Config("IDLE=10\r\n");
  DropFile("5", "30");
  ASSERT_EQ(Run({{0, "7/4\r"}}), 0);
  std::string sent = FromPrompt();
  std::string tail = kY + kPaging + IdleWarning(5) + kY + kPaging + IdleEnding(10);
  ASSERT_GE(sent.size(), tail.size());
  EXPECT_EQ(sent.substr(sent.size() - tail.size()), tail);
  EXPECT_NE(LastLog().find("ended: idle."), std::string::npos) << LastLog();
}

// A key every second keeps a call with a 3-second limit going, without a warning.
TEST_F(SilentCaller, AKeyEverySecondKeepsTheCallGoing) {
  Config("IDLE=3\r\n");
  std::deque<std::pair<int64_t, std::string>> keys;
  for (int second = 1; second <= 20; ++second) keys.push_back({second * 1000, second % 2 ? "1" : "\b"});
  keys.push_back({21000, "\r"});
  ASSERT_EQ(Run(keys), 0);
  EXPECT_EQ(FromPrompt().find("Are you still there?"), std::string::npos);
  EXPECT_NE(LastLog().find("ended: caller left."), std::string::npos) << LastLog();
  EXPECT_NEAR(Seconds(), 21 + 2, 0.2);
}

TEST_F(SilentCaller, IdleZeroWaitsAsLongAsItTakes) {
  Config("IDLE=0\r\n");
  DropFile("23", "0");
  ASSERT_EQ(Run({{10800000, "\r"}}), 0);  // three hours
  EXPECT_EQ(FromPrompt(), kY + kPrompt + kC + "\r\n\r\n" + kGoodbye);
  EXPECT_NE(LastLog().find("ended: caller left."), std::string::npos) << LastLog();
}

// In a local call the operator's keyboard is the caller's: its silence ends the call too.
TEST_F(SilentCaller, InALocalCallTheKeyboardsSilenceEndsIt) {
  Config("IDLE=30\r\n");
  DropFile("23", "30", "COM0:");
  ASSERT_EQ(Run({}), 0);
  EXPECT_EQ(kit.sent, "");
  std::string screen = Screen();
  EXPECT_NE(screen.find(" Are you still there? Press a key within 15 seconds, or the call ends."), std::string::npos);
  EXPECT_NE(screen.find(" Sorry, Anna - no key was pressed for 30 seconds, so the call ends."), std::string::npos);
  EXPECT_NEAR(Seconds(), 30, 0.2);  // no goodbye pause without a port
  EXPECT_NE(LastLog().find("ended: idle."), std::string::npos) << LastLog();
}

const std::string kExpired = "\r\n" + kY + " Sorry, Anna - your time has expired for this call.\r\n" + kGoodbye;

// One minute left at 12:00:30: the time runs out as the clock turns to 12:01, at the date
// prompt and at the paging prompt, with a page length or none.
TEST_F(SilentCaller, WhoseTimeRunsOutIsLetGoAsTheMinuteTurns) {
  struct Case {
    const char* what;
    const char* page_length;
    std::deque<std::pair<int64_t, std::string>> keys;
    std::string tail;
  };
  const Case cases[] = {
      {"date prompt", "23", {}, kY + kPrompt + kC + kExpired},
      {"date prompt, no paging", "0", {}, kY + kPrompt + kC + kExpired},
      {"typing at the date prompt, no paging", "0", {{5000, "7/"}}, kY + kPrompt + kC + "7/" + kExpired},
      {"paging prompt", "5", {{0, "7/4\r"}}, kY + kPaging + kExpired},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kit = ScheduledKit{};
    host = ScheduledHost{};
    DropFile(c.page_length, "1");
    ASSERT_EQ(Run(c.keys), 0);
    std::string sent = FromPrompt();
    ASSERT_GE(sent.size(), c.tail.size()) << sent;
    EXPECT_EQ(sent.substr(sent.size() - c.tail.size()), c.tail);
    EXPECT_NEAR(Seconds(), 30 + 2, 0.1);  // at 12:01:00, then the goodbye pause
    EXPECT_NE(LastLog().find("ended: time expired."), std::string::npos) << LastLog();
  }
}

// The wall clock set two hours forward while the caller, who has an hour, sits at the prompt:
// the call ends for the time limit within a second, then the goodbye pause.
TEST_F(SilentCaller, AClockSetForwardPastTheLimitEndsTheCallWithinASecond) {
  Config("IDLE=0\r\n");
  DropFile("23", "60");
  host.clock_set_forward_at_ms = 10000;
  ASSERT_EQ(Run({}), 0);
  EXPECT_NE(LastLog().find("ended: time expired."), std::string::npos) << LastLog();
  EXPECT_LE(Seconds(), 10 + 1 + 2);
}

// A hang-up in the goodbye pause after the time ran out or the idle limit struck keeps that
// ending in the log, and ends the pause.
TEST_F(SilentCaller, AHangUpInTheGoodbyePauseKeepsTheEnding) {
  struct Case {
    const char* what;
    const char* config;
    const char* minutes;
    const char* ending;
  };
  for (const Case& c : {Case{"time", "", "1", "time expired"}, Case{"idle", "IDLE=10\r\n", "30", "idle"}}) {
    SCOPED_TRACE(c.what);
    kit = ScheduledKit{};
    host = ScheduledHost{};
    Config(c.config);
    DropFile("23", c.minutes);
    ASSERT_EQ(Run({}), 0);
    size_t full = kit.sent.size();
    double full_seconds = Seconds();
    kit = ScheduledKit{};
    host = ScheduledHost{};
    kit.drop_after_sent = full;
    ASSERT_EQ(Run({}), 0);
    EXPECT_EQ(kit.sent.size(), full);
    EXPECT_NEAR(Seconds(), full_seconds - 2, 0.15);  // no pause
    EXPECT_EQ(Screen().find("Carrier lost"), std::string::npos);
    EXPECT_NE(LastLog().find(std::string("ended: ") + c.ending + "."), std::string::npos) << LastLog();
  }
}

}  // namespace
}  // namespace vellorim::testing
