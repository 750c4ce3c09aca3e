// Whole calls under faults: the carrier dropped at every byte, a caller leaving or a signal
// arriving in a pause, exits on a tiny page length, and output reaching the caller before
// the door makes it wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "control/run_door.h"
#include "core/diversions.h"
#include "core/records.h"
#include "platform/host.h"
#include "support/call_harness.h"
#include "terminal/serial/serial_ops.h"

namespace vellorim::testing {
namespace {

const std::string kCarrierLost = " Carrier lost ... returning to main menu.";
const std::string kGoodbye = " Returning to main menu.";
const std::string kYellow = "\x1b[1;33;40m";
const std::string kPaging = "[C]ontinue, [S]top, [N]onstop:";
const std::string kSearching = " Searching files ... one moment ... \r\n\r\n";

double SecondsSince(const LocalDateTime& start, const LocalDateTime& now) {
  return (now.day - start.day) * 86400.0 + now.SecondsSinceMidnight() - start.SecondsSinceMidnight();
}

// A host that, at a chosen wait of a pause, has the caller hang up or an ending signal arrive.
class FaultInPauseHost : public FakeHost {
 public:
  void WaitForLocalKey(int timeout_ms) override {
    ++pause_waits;
    if (pause_waits == fault_at) {
      if (kit != nullptr) kit->carrier = false;
      end_requested = signal;
    }
    FakeHost::WaitForLocalKey(timeout_ms);
  }
  FakeKit* kit = nullptr;  // hangs up
  bool signal = false;     // an ending signal
  int fault_at = 1;
  int pause_waits = 0;
};

// A call in colour on port 2 with a page length of 5: the date 7/4, whose line end brings a
// paging prompt, a display with two more, then an empty entry to leave.
class CallUnderFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    call.WriteFile("MIRALCON.CFG", "BBSNAME=Test Board\r\nCTSCHECK=NO\r\n");
    WriteDropFile("5");
    call.WriteFile("MIRAL.JUL", CrLfLines({"B07041872 Calvin Coolidge", "D07041826 Thomas Jefferson",
                                           "S07041776 Declaration of Independence", "R07000000 Pay the phone bill"}));
    environment = {{"WCPORTID", "2"}, {"WCIRQID", "3"}};
  }
  void WriteDropFile(const std::string& page_length) { call.WriteFile("DOOR.SYS", PortDoorSys({{21, page_length}})); }
  // A fresh caller and host for the next call in the same door directory.
  void NewCall(FakeHost& host) {
    call.kit = FakeKit{};
    call.kit.chunks = {"7/4\r\n", "c", "\r", "\r"};  // the LF answers the first paging prompt
    host.root = call.root;
    host.environment = environment;
  }
  int RunOn(FakeHost& host) {
    call.Install();
    InstallHost(host);
    int code = RunDoor();
    DisarmCarrierLost();
    return code;
  }
  static std::string Screen(const FakeHost& host) {
    std::string text;
    for (int row = 1; row <= 25; ++row) text += host.screen.RowText(row) + "\n";
    return text;
  }

  CallHarness call;
  std::map<std::string, std::string> environment;
};

TEST_F(CallUnderFaults, TheCarrierDroppedAtEveryByteEndsThroughTheCarrierLossExit) {
  FakeHost whole;
  NewCall(whole);
  ASSERT_EQ(RunOn(whole), 0);
  const std::string full = call.Sent();
  ASSERT_NE(full.find(kPaging), std::string::npos);
  ASSERT_NE(full.find("Declaration of Independence"), std::string::npos);

  // The bytes of the goodbye, which the caller's quit sends once its exit has begun.
  const size_t exit_begins = full.size() - std::string("\r\n" + kYellow + kGoodbye + "\r\n\r\n" + kColorReset).size();
  ASSERT_EQ(full.substr(exit_begins, 2 + kYellow.size() + kGoodbye.size()), "\r\n" + kYellow + kGoodbye);

  for (size_t drop = 0; drop <= full.size(); ++drop) {
    SCOPED_TRACE(::testing::Message() << "carrier dropped after " << drop << " of " << full.size() << " bytes");
    FakeHost host;
    NewCall(host);
    call.kit.drop_after_sent = drop;
    LocalDateTime start = host.now;
    ASSERT_EQ(RunOn(host), 0);
    ASSERT_EQ(call.Sent(), full.substr(0, drop));  // what was sent, and nothing after the drop
    std::string screen = Screen(host);
    size_t lost = screen.find(kCarrierLost);
    // A drop once the caller's own exit has begun leaves the ending as it was.
    ASSERT_EQ(lost == std::string::npos, drop >= exit_begins) << screen;
    if (lost == std::string::npos) lost = 0;
    ASSERT_NE(screen.find(kGoodbye, lost), std::string::npos) << screen;
    ASSERT_EQ(screen.find(kPaging, lost == 0 ? screen.find(kGoodbye) : lost), std::string::npos) << screen;
    ASSERT_EQ(std::count(call.kit.calls.begin(), call.kit.calls.end(), "Close"), 1);
    ASSERT_LT(SecondsSince(start, host.now), 1.0);  // no goodbye pause: there is no one to read it
  }
}

// With a page length of 1, 2 or a negative one, the line ends of an exit would fill a page;
// nobody is left to answer a prompt, so none is shown and the call ends.
TEST_F(CallUnderFaults, NoPagingPromptOnceAnExitHasStarted) {
  for (const char* page_length : {"1", "2", "-1"}) {
    SCOPED_TRACE(::testing::Message() << "page length " << page_length);
    WriteDropFile(page_length);
    {
      SCOPED_TRACE("carrier lost at the first prompt");
      FakeHost host;
      NewCall(host);
      call.kit.chunks.clear();
      ASSERT_EQ(RunOn(host), 0);
      std::string screen = Screen(host);
      size_t lost = screen.find(kCarrierLost);
      ASSERT_NE(lost, std::string::npos) << screen;
      EXPECT_NE(screen.find(kGoodbye, lost), std::string::npos) << screen;
      EXPECT_EQ(screen.find(kPaging, lost), std::string::npos) << screen;
    }
    {
      SCOPED_TRACE("a FOSSIL that does not answer");
      call.WriteFile("MIRALCON.CFG", "BBSNAME=Test Board\r\nFOSSIL=YES\r\n");
      FakeHost host;
      NewCall(host);
      call.kit.fossil_answer = 0;
      ASSERT_EQ(RunOn(host), 0);
      std::string screen = Screen(host);
      EXPECT_NE(screen.find(" Unable to initialize FOSSIL port."), std::string::npos) << screen;
      EXPECT_NE(screen.find(kGoodbye), std::string::npos) << screen;
      EXPECT_EQ(screen.find(kPaging), std::string::npos) << screen;
      call.WriteFile("MIRALCON.CFG", "BBSNAME=Test Board\r\nCTSCHECK=NO\r\n");
    }
  }
}

// The caller leaves in the goodbye pause, or in the pause after a failure: the pause ends
// there and the port is closed once, but the call keeps the ending it had, on the screen and
// in the log: the caller's quit, or the failure.
TEST_F(CallUnderFaults, ACallerLeavingInAPauseEndsItQuietly) {
  struct Case {
    const char* what;
    bool failure;  // the first entry file fails, so the 3-second failure pause runs first
    int fault_at;
    const char* ending;
  };
  for (const Case& c :
       {Case{"goodbye pause", false, 1, "caller left"}, Case{"goodbye pause, later", false, 7, "caller left"},
        Case{"failure pause", true, 1, "error 57"}, Case{"failure pause, later", true, 8, "error 57"}}) {
    SCOPED_TRACE(c.what);
    WriteDropFile("23");
    call.WriteFile("MIRALCON.CFG", "BBSNAME=Test Board\r\nCTSCHECK=NO\r\nLOGFILE=door.log\r\n");
    FaultInPauseHost host;
    NewCall(host);
    call.kit.chunks = {"\r"};
    call.kit.hang_up_at_end = false;  // the hang-up comes at the chosen wait of the pause
    host.kit = &call.kit;
    host.fault_at = c.fault_at;
    if (c.failure) host.faults.Fail(SeamOp::OpenFile, 3, failure_code::kDeviceIoError);  // the first entry file
    if (c.failure) call.kit.chunks = {"7/4\r"};
    LocalDateTime start = host.now;
    ASSERT_EQ(RunOn(host), 0);
    std::string screen = Screen(host);
    EXPECT_EQ(screen.find(kCarrierLost), std::string::npos) << screen;
    EXPECT_NE(screen.find(kGoodbye), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Error type: 57  has occurred.") != std::string::npos, c.failure) << screen;
    ASSERT_FALSE(host.log.empty());
    EXPECT_NE(host.log.back().find(std::string("ended: ") + c.ending + "."), std::string::npos) << host.log.back();
    EXPECT_EQ(host.pause_waits, c.fault_at);  // the pause waited no more
    EXPECT_EQ(screen.find(kPaging), std::string::npos) << screen;
    EXPECT_LT(SecondsSince(start, host.now), 1.5);
    EXPECT_EQ(std::count(call.kit.calls.begin(), call.kit.calls.end(), "Close"), 1);
  }
}

// An ending signal in the failure pause of a local call ends the pause at once.
TEST_F(CallUnderFaults, AnEndingSignalEndsAPauseAtOnce) {
  call.WriteFile("DOOR.SYS", DropFileLines({{1, "COM0:"}, {10, "Anna Smith"}, {20, "GR"}, {21, "23"}}, 52));
  FaultInPauseHost host;
  NewCall(host);
  host.signal = true;
  host.fault_at = 2;
  host.faults.Fail(SeamOp::OpenFile, 3, failure_code::kDeviceIoError);
  host.keys = {"7", "/", "4", "\r"};
  LocalDateTime start = host.now;
  ASSERT_EQ(RunOn(host), 0);
  std::string screen = Screen(host);
  EXPECT_NE(screen.find("Error type: 57  has occurred."), std::string::npos) << screen;
  EXPECT_NE(screen.find(kGoodbye), std::string::npos) << screen;
  EXPECT_EQ(host.pause_waits, 2);
  EXPECT_LT(SecondsSince(start, host.now), 0.5);
}

// A host that notes how much of the output had reached the caller when a file was opened
// and when a pause began.
class FlushWatchingHost : public FakeHost {
 public:
  std::unique_ptr<InputFile> OpenFile(const std::string& path) override {
    if (path.find("MIRAL.JUL") != std::string::npos) flushed_at_search = kit->sent.substr(0, kit->flushed);
    return FakeHost::OpenFile(path);
  }
  void WaitForLocalKey(int timeout_ms) override {
    if (flushed_at_pause.empty()) flushed_at_pause = kit->sent.substr(0, kit->flushed);
    FakeHost::WaitForLocalKey(timeout_ms);
  }
  FakeKit* kit = nullptr;
  std::string flushed_at_search;
  std::string flushed_at_pause;
};

TEST_F(CallUnderFaults, TheCallerHasTheSearchLineBeforeTheSearchAndEverythingBeforeAPause) {
  FlushWatchingHost host;
  NewCall(host);
  host.kit = &call.kit;
  ASSERT_EQ(RunOn(host), 0);
  EXPECT_TRUE(host.flushed_at_search.ends_with(kSearching)) << host.flushed_at_search;
  EXPECT_TRUE(host.flushed_at_pause.ends_with(kGoodbye + "\r\n\r\n" + kColorReset)) << host.flushed_at_pause;
  EXPECT_EQ(host.flushed_at_pause, call.Sent());
}

}  // namespace
}  // namespace vellorim::testing
