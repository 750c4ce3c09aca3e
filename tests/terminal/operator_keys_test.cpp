// The operator's keys on the local keyboard during a remote call: Alt-H ends the call, Up
// and Down move the caller's time, F1 lists the keys on the bar rows for a few seconds.
#include <gtest/gtest.h>

#include <string>

#include "caller/caller_profile.h"
#include "core/diversions.h"
#include "core/records.h"
#include "support/call_harness.h"
#include "terminal/draw_status_bar.h"
#include "terminal/operator_keys.h"

namespace vellorim::testing {
namespace {

const std::string kAltH{'\0', 35};
const std::string kUp{'\0', 72};
const std::string kDown{'\0', 80};
const std::string kF1{'\0', 59};

const std::string kY = "\x1b[1;33;40m";  // yellow
const std::string kC = "\x1b[1;36;40m";  // light cyan
const std::string kW = "\x1b[1;37;40m";  // white
const std::string kPrompt = " Enter date in the form MM/DD or press [enter] to quit: ";

class OperatorKeysInACall : public ::testing::Test {
 protected:
  void SetUp() override {
    call.WriteFile("MIRALCON.CFG", "BBSNAME=Test Board\r\n");
    call.WriteFile(
        "DOOR.SYS",
        DropFileLines({{1, "COM2:"}, {2, "2400"}, {10, "Anna Smith"}, {15, "100"}, {19, "30"}, {20, "GR"}, {21, "23"}},
                      52));
    call.host.environment = {{"WCPORTID", "2"}, {"WCIRQID", "3"}};
  }

  // The log lines without their dates.
  std::vector<std::string> Log() const {
    std::vector<std::string> lines;
    for (const std::string& line : call.host.log) lines.push_back(line.substr(line.find(" Vellorim") + 1));
    return lines;
  }

  CallHarness call;
};

const std::string kBanner = kProbeSent + kColorClear + kW + " Welcome, Anna, to Vellorim\r\n\r\n" + kC +
                            " Vellorim 1.0 for Linux, by the Vellorim developers, featuring\r\n" + kC +
                            " Fake serial kit 1.0\r\n\r\n";

TEST_F(OperatorKeysInACall, AltHEndsTheCallAtOnce) {
  call.host.keys = {kAltH};
  call.kit.chunks = {"7/4\r"};  // never read: the operator ends the call first
  ASSERT_EQ(call.Run(), 0);
  EXPECT_EQ(call.Sent(), kBanner + kY + kPrompt + kC + "\r\n" + kY + " Returning to main menu.\r\n\r\n" + kColorReset);
  EXPECT_NE(call.ScreenText().find(" to quit:\n Call ended by the operator.\n\n\n Returning to main menu.\n"),
            std::string::npos)
      << call.ScreenText();
  EXPECT_EQ(Log().back(), "Vellorim: Call of Anna Smith ended: by the operator.");
  EXPECT_EQ(call.kit.calls.back(), "Close");
}

// The call ends while the list shows: the final screen has the bar back, with the connection
// as it was while the call ran.
TEST_F(OperatorKeysInACall, TheFinalScreenKeepsTheBarAfterTheList) {
  call.host.keys = {kF1, kAltH};
  ASSERT_EQ(call.Run(), 0);
  EXPECT_EQ(call.ScreenRow(24), "    Vellorim                           COM2 at 2400 entered at 12:00:00");
  EXPECT_EQ(call.ScreenRow(25), "    Anna Smith authorized until 12:30                 Security:  100");
}

TEST_F(OperatorKeysInACall, UpAndDownMoveTheCallersTimeAndOtherKeysAreDropped) {
  call.host.keys = {kUp, "x", kUp, "\r", kUp, kDown, std::string{'\0', 75}};
  call.kit.chunks = {"", "", "", "", "", "", "", "\r"};
  ASSERT_EQ(call.Run(), 0);
  EXPECT_EQ(call.ScreenRow(25), "    Anna Smith authorized until 12:32                 Security:  100");
  EXPECT_EQ(call.ScreenRow(24), "    Vellorim                           COM2 at 2400 entered at 12:00:00");
  // The caller saw only the prompt and the goodbye: no local key reached the line.
  EXPECT_EQ(call.Sent(),
            kBanner + kY + kPrompt + kC + "\r\n\r\n" + "\r\n" + kY + " Returning to main menu.\r\n\r\n" + kColorReset);
}

TEST_F(OperatorKeysInACall, DownCanEndTheCallersTime) {
  call.WriteFile("DOOR.SYS", DropFileLines({{1, "COM2:"}, {10, "Anna Smith"}, {19, "1"}, {21, "23"}}, 52));
  call.host.keys = {kDown};
  call.kit.chunks = {"", "7/4\r", "\r"};
  ASSERT_EQ(call.Run(), 0);
  EXPECT_EQ(call.ScreenRow(25).substr(0, 37), "    Anna Smith authorized until 12:00");
  EXPECT_EQ(Log().back(), "Vellorim: Call of Anna Smith ended: time expired.");
}

// The list stays on the bar rows for three seconds of the clock, then the bar comes back
// with the caller's time as it is by then; the text window keeps its cursor and colour.
TEST(OperatorKeyList, ShowsOnTheBarRowsForThreeSeconds) {
  CallHarness call;
  call.Install();
  Caller.FullName = "Anna Smith";
  Caller.AuthorizedUntil = "12:30";
  Caller.TimeRunsOut = LocalDateTime{2024, 7, 1, 12, 30, 0, 0};
  call.host.now = LocalDateTime{2024, 7, 1, 23, 59, 58, 0};
  DrawStatusBar();
  call.host.screen.SetColor(14, 0);
  call.host.screen.MoveCursor(3, 7);
  EXPECT_EQ(OperatorKeysWaitLimitMs(), -1);
  TakeOperatorKey(kF1);
  EXPECT_EQ(call.ScreenRow(24), "    Operator keys:  Alt-H ends the call   F1 shows these keys");
  EXPECT_EQ(call.ScreenRow(25), "    Up gives the caller a minute more   Down a minute less");
  EXPECT_EQ(call.host.screen.At(25, 78), (Cell{' ', 0, 7}));
  TakeOperatorKey(kUp);     // the list stays; the time changes behind it
  call.host.Advance(2000);  // across midnight
  EXPECT_EQ(OperatorKeysWaitLimitMs(), 1000);
  EXPECT_EQ(call.ScreenRow(25), "    Up gives the caller a minute more   Down a minute less");
  call.host.Advance(1000);
  EXPECT_EQ(OperatorKeysWaitLimitMs(), -1);
  EXPECT_EQ(call.ScreenRow(24), "    Vellorim                           LOCAL MODE entered at 23:59:58");
  EXPECT_EQ(call.ScreenRow(25), "    Anna Smith authorized until 12:31                 Security:  0");
  EXPECT_EQ(call.host.screen.CursorRow(), 3);
  EXPECT_EQ(call.host.screen.CursorColumn(), 7);
  EXPECT_EQ(call.host.screen.Foreground(), 14);
}

TEST(ChangeAuthorizedTime, FollowsOnTheBarOnlyWhenItIsATimeOfDay) {
  struct Case {
    const char* until;
    int minutes;
    const char* shown;
    LocalDateTime runs_out;
  };
  const Case cases[] = {
      {"23:59", 1, "00:00", {2024, 7, 2, 0, 0, 0, 0}},
      {"00:00", -1, "23:59", {2024, 6, 30, 23, 59, 0, 0}},
      {"07-01-24 23:59", 1, "07-01-24 23:59", {2024, 7, 2, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.until);
    CallHarness call;
    call.Install();
    Caller.AuthorizedUntil = c.until;
    Caller.TimeRunsOut = std::string(c.until) == "00:00" ? LocalDateTime{2024, 7, 1, 0, 0, 0, 0}
                                                         : LocalDateTime{2024, 7, 1, 23, 59, 0, 0};
    ChangeAuthorizedTime(c.minutes);
    EXPECT_EQ(Caller.AuthorizedUntil, c.shown);
    ASSERT_TRUE(Caller.TimeRunsOut);
    EXPECT_EQ(Caller.TimeRunsOut->day, c.runs_out.day);
    EXPECT_EQ(Caller.TimeRunsOut->hour, c.runs_out.hour);
    EXPECT_EQ(Caller.TimeRunsOut->minute, c.runs_out.minute);
  }
  CallHarness call;
  call.Install();
  Caller.AuthorizedUntil = "12:00";  // no limit: the keys give none
  ChangeAuthorizedTime(1);
  EXPECT_FALSE(Caller.TimeRunsOut);
  EXPECT_EQ(Caller.AuthorizedUntil, "12:00");
}

}  // namespace
}  // namespace vellorim::testing
