// Every way a call ends: what the caller receives, what the local screen shows, the pauses.
#include "control/exits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "caller/caller_profile.h"
#include "control/run_door.h"
#include "core/diversions.h"
#include "core/records.h"
#include "core/text_color.h"
#include "support/call_harness.h"
#include "terminal/serial/serial_ops.h"

namespace vellorim::testing {
namespace {

const std::string kYellow = "\x1b[1;33;40m";
const std::string kLightCyan = "\x1b[1;36;40m";
const std::string kGoodbyeBytes = "\r\n" + kYellow + " Returning to main menu.\r\n\r\n" + kColorReset;

// Counting the day keeps a difference positive across midnight, but not across the end of a month,
// where the day falls back to 1. Adding 0.5 rounds to the nearest millisecond instead of cutting
// off a floating-point remainder.
long long MillisecondsOf(const LocalDateTime& t) {
  return t.day * 86400000LL + static_cast<long long>(t.SecondsSinceMidnight() * 1000 + 0.5);
}

class Exits : public ::testing::Test {
 protected:
  void SetUp() override {
    call.Install();
    Caller.FullName = "Anna Smith";
    start = call.host.now;
  }
  void TearDown() override { DisarmCarrierLost(); }
  // A caller who stays on the line until the door closes it.
  void WithPort() {
    Call.PortNumber = 1;
    ArmCarrierLost();
    call.kit.hang_up_at_end = false;
  }
  void WithColor() {
    Caller.GraphicsMode = "COLOR";
    DeriveCallerProfile();
  }
  long long Elapsed() const { return MillisecondsOf(call.host.now) - MillisecondsOf(start); }

  CallHarness call;
  LocalDateTime start;
};

TEST_F(Exits, ReturnToBoardWithAPortSaysGoodbyePausesAndCloses) {
  WithPort();
  WithColor();
  call.host.screen.SetWindow(1, 23);
  EXPECT_THROW(ReturnToBoard(), CallEnded);
  EXPECT_EQ(call.Sent(), kGoodbyeBytes);
  EXPECT_EQ(call.ScreenText(), "\n Returning to main menu.\n");
  EXPECT_EQ(call.host.screen.At(2, 2), (Cell{'R', 14, 0}));
  EXPECT_EQ(call.kit.calls, std::vector<std::string>{"Close"});
  EXPECT_EQ(Call.PortNumber, 0);
  EXPECT_GT(Elapsed(), 1900);
  EXPECT_LE(Elapsed(), 2000);
  EXPECT_EQ(call.host.screen.WindowTop(), 1);
  EXPECT_EQ(call.host.screen.WindowBottom(), 25);
  EXPECT_EQ(call.host.screen.Foreground(), 7);
  EXPECT_EQ(call.host.screen.Background(), 0);
}

TEST_F(Exits, ReturnToBoardInLocalModeNeitherSendsNorPauses) {
  WithColor();
  EXPECT_THROW(ReturnToBoard(), CallEnded);
  EXPECT_EQ(call.Sent(), "");
  EXPECT_TRUE(call.kit.calls.empty());
  EXPECT_EQ(call.ScreenText(), "\n Returning to main menu.\n");
  EXPECT_EQ(call.host.screen.At(2, 2), (Cell{'R', 14, 0}));
  EXPECT_EQ(Elapsed(), 0);
  EXPECT_EQ(call.host.screen.Foreground(), 7);
}

TEST_F(Exits, CarrierLossClosesThePortAndTellsOnlyTheOperator) {
  WithPort();
  WithColor();
  EXPECT_THROW(HandleCarrierLoss(), CallEnded);
  EXPECT_EQ(call.Sent(), "");
  EXPECT_EQ(call.kit.calls, std::vector<std::string>{"Close"});
  EXPECT_EQ(call.ScreenText(), "\n Carrier lost ... returning to main menu.\n\n\n Returning to main menu.\n");
  EXPECT_EQ(Elapsed(), 0);
}

TEST_F(Exits, RuntimeFailureShowsTheCodeAndPausesBeforeTheGoodbye) {
  WithPort();
  WithColor();
  EXPECT_THROW(HandleRuntimeFailure(53), CallEnded);
  EXPECT_EQ(call.ScreenText(), "Error type: 53  has occurred.\n\n Returning to main menu.\n");
  EXPECT_EQ(call.Sent(), kGoodbyeBytes);
  EXPECT_EQ(call.kit.calls, std::vector<std::string>{"Close"});
  EXPECT_GT(Elapsed(), 4800);  // three seconds, then two
  EXPECT_LE(Elapsed(), 5000);
}

TEST_F(Exits, ALocalKeyCutsTheFailurePauseShortAndIsUsedUp) {
  WithPort();
  call.host.keys = {"x"};
  EXPECT_THROW(HandleRuntimeFailure(53), CallEnded);
  // A key left in the queue would cut the goodbye pause short as well, and the elapsed time would
  // fall below the limit checked next.
  EXPECT_TRUE(call.host.keys.empty());
  EXPECT_GT(Elapsed(), 1900);  // the first tenth of a second, then the whole goodbye pause
  EXPECT_LE(Elapsed(), 2100);
}

TEST_F(Exits, RuntimeFailureInLocalModePausesOnlyForTheOperator) {
  EXPECT_THROW(HandleRuntimeFailure(76), CallEnded);
  EXPECT_EQ(call.ScreenText(), "Error type: 76  has occurred.\n\n Returning to main menu.\n");
  EXPECT_EQ(call.Sent(), "");
  // Only the three seconds of the failure report are spent; the two seconds of the goodbye are
  // skipped because there is no caller.
  EXPECT_GT(Elapsed(), 2900);
  EXPECT_LE(Elapsed(), 3000);
}

TEST_F(Exits, TimeLimitTellsTheCallerByFirstName) {
  WithPort();
  WithColor();
  EXPECT_THROW(EndForTimeLimit(), CallEnded);
  EXPECT_EQ(call.Sent(), "\r\n" + kYellow + " Sorry, Anna - your time has expired for this call.\r\n" + kGoodbyeBytes);
  EXPECT_EQ(call.ScreenText(), "\n Sorry, Anna - your time has expired for this call.\n\n Returning to main menu.\n");
  EXPECT_EQ(call.host.screen.At(2, 2), (Cell{'S', 14, 0}));
}

TEST_F(Exits, TimeLimitWithoutColorSendsNoSequence) {
  WithPort();
  Caller.FullName = " Anna";  // an empty first name
  DeriveCallerProfile();
  EXPECT_THROW(EndForTimeLimit(), CallEnded);
  EXPECT_EQ(call.Sent(), "\r\n Sorry,  - your time has expired for this call.\r\n\r\n Returning to main menu.\r\n\r\n");
  EXPECT_EQ(call.host.screen.At(2, 2), (Cell{'S', 7, 0}));
}

struct StartupCase {
  StartupFailureKind failure;
  std::string message;
};

// Exits already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class StartupFailureMessage : public Exits, public ::testing::WithParamInterface<StartupCase> {};

TEST_P(StartupFailureMessage, ShowsOnlyOnTheLocalScreen) {
  Call.StartupFailure = GetParam().failure;
  EXPECT_THROW(ReportStartupFailure(), CallEnded);
  // The message stands on the third row, and two more blank rows separate it from the goodbye.
  EXPECT_EQ(call.ScreenText(), "\n\n" + GetParam().message + "\n\n\n Returning to main menu.\n");
  EXPECT_EQ(call.Sent(), "");
  EXPECT_EQ(Elapsed(), 0);
}

// PortError is left out of this list because its text depends on the port number and the error
// code; it has its own test below.
INSTANTIATE_TEST_SUITE_P(
    Failures, StartupFailureMessage,
    ::testing::Values(StartupCase{StartupFailureKind::ConfigMissing, " Unable to locate configuration file."},
                      StartupCase{StartupFailureKind::ConfigWrongFormat, " Configuration file in wrong format."},
                      StartupCase{StartupFailureKind::DropFileMissing, " Unable to locate DOOR.SYS file."},
                      StartupCase{StartupFailureKind::FossilInitFailed, " Unable to initialize FOSSIL port."}));

// The port number is set, which in ReturnToBoard means sending, pausing and closing. After a
// failed open there is no line to use, so none of the three may happen.
TEST_F(Exits, PortErrorNamesThePortAndTheErrorWithoutPausingOrClosing) {
  Call.StartupFailure = StartupFailureKind::PortError;
  Call.PortNumber = 2;
  Call.PortErrorCode = 13;
  EXPECT_THROW(ReportStartupFailure(), CallEnded);
  EXPECT_EQ(call.ScreenText(), "\n\nError on port 2 at  13\n\n\n Returning to main menu.\n");
  EXPECT_EQ(call.Sent(), "");
  EXPECT_TRUE(call.kit.calls.empty());
  EXPECT_EQ(Elapsed(), 0);
}

// The carrier drops while the goodbye is being sent: the exit has begun, so the call keeps
// its ending. The goodbye goes on on the local screen, nothing more reaches the line, and the
// pause is skipped, as no one is left to read it.
struct DropCase {
  const char* what;
  // The number of bytes the line accepts before it drops, counted from the start of the goodbye.
  size_t sent_before_drop;
};

class CarrierDropsDuringGoodbye : public Exits, public ::testing::WithParamInterface<DropCase> {};

TEST_P(CarrierDropsDuringGoodbye, EndsItWithoutThePause) {
  const DropCase& c = GetParam();
  WithPort();
  WithColor();
  call.kit.drop_after_sent = c.sent_before_drop;
  EXPECT_THROW(ReturnToBoard(), CallEnded);
  EXPECT_EQ(call.Sent(), kGoodbyeBytes.substr(0, c.sent_before_drop)) << c.what;
  EXPECT_EQ(call.ScreenText(), "\n Returning to main menu.\n") << c.what;
  EXPECT_EQ(call.kit.calls, std::vector<std::string>{"Close"});
  EXPECT_EQ(Elapsed(), 0);
}

INSTANTIATE_TEST_SUITE_P(DropPoints, CarrierDropsDuringGoodbye,
                         ::testing::Values(DropCase{"first line end", 0},
                                           DropCase{"inside the line", 2 + kYellow.size() + 5},
                                           DropCase{"after the line", 2 + kYellow.size() + 24 + 1}));

struct PauseCase {
  const char* what;
  LocalDateTime start;
  int16_t seconds;
  std::deque<std::string> keys;
  long long shortest, longest;  // milliseconds
  // Tells whether the pause consumed a key: the queue is compared with this number afterwards.
  size_t keys_left;
};

class Pause : public Exits, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(Pause, LastsItsTenthsOrUntilALocalKey) {
  const PauseCase& c = GetParam();
  // Both are set together because Elapsed measures from start, which SetUp took from the clock
  // before this case changed it.
  call.host.now = start = c.start;
  call.host.keys = c.keys;
  TimedPause(c.seconds);
  EXPECT_GE(Elapsed(), c.shortest) << c.what;
  EXPECT_LE(Elapsed(), c.longest) << c.what;
  EXPECT_EQ(call.host.keys.size(), c.keys_left) << c.what;
}

constexpr LocalDateTime kNoon{2024, 7, 1, 12, 0, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Pauses, Pause,
    ::testing::Values(PauseCase{"zero seconds, key not read", kNoon, 0, {"x"}, 0, 0, 1},
                      PauseCase{"negative seconds", kNoon, -3, {}, 0, 0, 0},
                      PauseCase{"one second", kNoon, 1, {}, 901, 1000, 0},
                      PauseCase{"mid-tick start", LocalDateTime{2024, 7, 1, 12, 0, 0, 37000000}, 1, {}, 901, 1000, 0},
                      PauseCase{"key waiting", kNoon, 3, {"x"}, 1, 100, 0},
                      PauseCase{"only one key used", kNoon, 3, {"x", "y"}, 1, 100, 1},
                      PauseCase{
                          "across midnight", LocalDateTime{2024, 7, 1, 23, 59, 59, 500000000}, 1, {}, 901, 1000, 0}));

// The caller's keys are dropped as they come, so that a hang-up behind them is seen; they do
// not cut the pause short.
TEST_F(Exits, PauseDropsTheCallersBytesWithoutEndingEarly) {
  WithPort();
  call.kit.chunks = {"abc", "def"};
  TimedPause(1);
  EXPECT_TRUE(call.kit.chunks.empty());
  EXPECT_FALSE(SerialDataReady());
  EXPECT_GT(Elapsed(), 900);
  EXPECT_EQ(std::count(call.kit.calls.begin(), call.kit.calls.end(), "FlushInput"), 2);
}

// A caller who hangs up once the keys are dropped ends the pause at once.
TEST_F(Exits, ACallerWhoHangsUpBehindKeysEndsThePauseAtOnce) {
  WithPort();
  call.kit.hang_up_at_end = true;
  call.kit.chunks = {std::string(100000, 'x')};
  EXPECT_THROW(ReturnToBoard(), CallEnded);
  EXPECT_EQ(call.Sent(), "\r\n Returning to main menu.\r\n\r\n");
  EXPECT_LT(Elapsed(), 300);  // of the two seconds
  EXPECT_FALSE(call.kit.carrier);
}

// A whole call on port 1 for Anna, whose terminal takes colour.
class WholeCall : public ::testing::Test {
 protected:
  void SetUp() override {
    call.WriteFile("MIRALCON.CFG", "BBSNAME=Test Board\r\n");
    call.WriteFile(
        "DOOR.SYS",
        DropFileLines({{1, "COM1:"}, {3, "8"}, {5, "38400"}, {10, "Anna Smith"}, {19, "60"}, {20, "GR"}, {21, "23"}},
                      52));
    call.host.environment = {{"WCPORTID", "1"}, {"WCIRQID", "4"}};
  }
  // Runs the call on the given host, which shares the door directory.
  int RunOn(FakeHost& host) {
    host.root = call.root;
    host.environment = call.host.environment;
    call.Install();
    InstallHost(host);
    int code = RunDoor();
    DisarmCarrierLost();
    return code;
  }
  // The local text window above the status bar, up to its last non-empty row.
  static std::string WindowText(const FakeHost& host) {
    std::string text;
    for (int row = 1; row <= 23; ++row) {
      std::string line = host.screen.RowText(row);
      text += line.erase(line.find_last_not_of(' ') + 1) + "\n";
    }
    return text.erase(text.find_last_not_of('\n') + 2);
  }
  static bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
  }
  CallHarness call;
};

TEST_F(WholeCall, CarrierLostDuringTheGoodbyeEndsWithoutThePause) {
  call.kit.chunks = {"\r"};
  call.kit.hang_up_at_end = false;
  EXPECT_EQ(RunOn(call.host), 0);
  size_t goodbye = call.Sent().rfind(kGoodbyeBytes);
  ASSERT_NE(goodbye, std::string::npos);
  ASSERT_EQ(goodbye + kGoodbyeBytes.size(), call.Sent().size());

  // The same call again, the carrier dropping inside " Returning".
  call.kit = FakeKit{};
  call.kit.chunks = {"\r"};
  call.kit.hang_up_at_end = false;
  call.kit.drop_after_sent = goodbye + 2 + kYellow.size() + 5;
  FakeHost host;
  LocalDateTime start = host.now;
  EXPECT_EQ(RunOn(host), 0);
  EXPECT_EQ(call.Sent(), call.Sent().substr(0, goodbye) + kGoodbyeBytes.substr(0, 2 + kYellow.size() + 5));
  // The caller's quit stays the ending: no carrier-loss report.
  EXPECT_TRUE(EndsWith(WindowText(host),
                       " Enter date in the form MM/DD or press [enter] to quit:\n\n\n"
                       " Returning to main menu.\n"))
      << WindowText(host);
  EXPECT_EQ(std::count(call.kit.calls.begin(), call.kit.calls.end(), "Close"), 1);
  EXPECT_EQ(call.kit.calls.back(), "Close");
  EXPECT_LT(host.now.SecondsSinceMidnight() - start.SecondsSinceMidnight(), 1.0);
}

// The failure report is written at the cursor, right after the date prompt, and wraps.
const std::string kPromptThenFailure =
    " Enter date in the form MM/DD or press [enter] to quit: Error type: 57  has occu\nrred.\n";

TEST_F(WholeCall, FailureWithThePortOpenPausesThenSaysGoodbyeToTheCaller) {
  FakeHost host;
  host.faults.Fail(SeamOp::WaitForInput, 1, failure_code::kDeviceIoError);  // the wait for the first key
  call.kit.hang_up_at_end = false;
  EXPECT_EQ(RunOn(host), 0);
  EXPECT_TRUE(EndsWith(call.Sent(), "quit: " + kLightCyan + kGoodbyeBytes)) << call.Sent();
  EXPECT_TRUE(EndsWith(WindowText(host), kPromptThenFailure + "\n Returning to main menu.\n")) << WindowText(host);
  EXPECT_EQ(call.kit.calls.back(), "Close");
  EXPECT_GT(host.now.SecondsSinceMidnight() - 12 * 3600, 4.8);  // three seconds, then two
}

// From the wait for the first key on, every wait fails, the pause of the failure exit as well.
void FailEveryWait(FakeHost& host) {
  for (SeamOp wait : {SeamOp::WaitForInput, SeamOp::WaitForLocalKey}) {
    // Both waits are needed: the date prompt fails in the first and the exit's own pause in the
    // second. Failing just one call would let the exit finish normally.
    host.faults.Fail(wait, 1, failure_code::kDeviceIoError, Repeat::EveryLaterCall);
  }
}

TEST_F(WholeCall, FurtherFailureInsideTheExitStillClosesThePortAndRestoresTheScreen) {
  FakeHost host;
  FailEveryWait(host);
  call.kit.hang_up_at_end = false;
  EXPECT_EQ(RunOn(host), 0);
  // The second failure strikes in the pause after the report, so the screen text ends with the
  // report and the goodbye is missing. Closing the port and restoring the screen must not depend
  // on reaching the goodbye.
  EXPECT_TRUE(EndsWith(WindowText(host), kPromptThenFailure)) << WindowText(host);
  EXPECT_EQ(call.kit.calls.back(), "Close");
  EXPECT_EQ(Call.PortNumber, 0);
  EXPECT_EQ(host.screen.WindowTop(), 1);
  EXPECT_EQ(host.screen.WindowBottom(), 25);
  EXPECT_EQ(host.screen.Foreground(), 7);
  EXPECT_EQ(host.screen.Background(), 0);
}

TEST_F(WholeCall, FurtherFailureInALocalCallEndsTheSameWay) {
  // COM0: replaces the port that SetUp wrote and makes the call local, although the environment
  // still names port 1.
  call.WriteFile("DOOR.SYS", DropFileLines({{1, "COM0:"}, {10, "Anna Smith"}, {20, "GR"}, {21, "23"}}, 52));
  FakeHost host;
  FailEveryWait(host);
  host.keyboard_ends = false;  // the date prompt waits for a key
  EXPECT_EQ(RunOn(host), 0);
  EXPECT_TRUE(EndsWith(WindowText(host), kPromptThenFailure)) << WindowText(host);
  EXPECT_EQ(host.screen.WindowBottom(), 25);
  EXPECT_EQ(host.screen.Foreground(), 7);
}

}  // namespace
}  // namespace vellorim::testing
