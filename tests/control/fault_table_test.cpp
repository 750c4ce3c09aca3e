// Every call of every host and line operation of one whole call fails in turn, and each time
// the call ends the defined way: a host failure with its code on the local screen, a hang-up
// with the carrier-lost message, then the goodbye, the local screen given back and exit code 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/diversions.h"
#include "core/records.h"
#include "support/call_harness.h"
#include "terminal/serial/serial_ops.h"

namespace vellorim::testing {
namespace {

const std::string kYellow = "\x1b[1;33;40m";
const std::string kGoodbye = "\r\n" + kYellow + " Returning to main menu.\r\n\r\n" + kColorReset;
const std::string kCarrierLost = " Carrier lost ... returning to main menu.";

// The code each host operation fails with (68: device unavailable, 71: disk not ready).
struct HostFault {
  SeamOp op;
  int code;
};
constexpr HostFault kHostFaults[] = {
    {SeamOp::OpenFile, failure_code::kPermissionDenied},  {SeamOp::ReadFile, failure_code::kDeviceIoError},
    {SeamOp::ListDirectory, failure_code::kPathNotFound}, {SeamOp::Now, failure_code::kOverflow},
    {SeamOp::GetEnv, failure_code::kOutOfMemory},         {SeamOp::ReadKey, 68},
    {SeamOp::WaitForInput, failure_code::kTooManyFiles},  {SeamOp::WaitForLocalKey, 71},
};
constexpr SeamOp kLineOps[] = {SeamOp::KitOpen,      SeamOp::KitClose,           SeamOp::KitFlushInput,
                               SeamOp::KitDataReady, SeamOp::KitCarrierDetected, SeamOp::KitReadByte,
                               SeamOp::KitWriteByte, SeamOp::KitSendText,        SeamOp::KitFlush};

struct Ending {
  int exit_code;
  std::string sent;
  std::string screen;  // the rows of the text window joined, so that a wrapped line reads whole
  std::string last_row;
  std::string bar;  // rows 24 and 25
  bool screen_given_back;
  bool port_opened;
  int closes;
  bool closed_last;
  int refused_sends;
  FakeHost host;  // as the call left them, with the calls of each operation counted
  FakeKit kit;
};

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The failure report is written at the cursor in the current colour: in the text window, on
// black, never in the colours of the status bar.
bool ReportOnBlack(const Ending& ending) {
  size_t at = ending.screen.find("Error type:");
  if (at == std::string::npos) return false;
  int row = static_cast<int>(at / PcScreen::kColumns) + 1;
  int column = static_cast<int>(at % PcScreen::kColumns) + 1;
  return ending.host.screen.At(row, column).background == 0;
}

// The operations of the exits' pauses, in which a repeating failure ends the call at once.
bool UsedByPauses(SeamOp op) { return op == SeamOp::Now || op == SeamOp::ReadKey || op == SeamOp::WaitForLocalKey; }

bool StartsWith(const std::string& text, const std::string& head) { return text.compare(0, head.size(), head) == 0; }

// One caller, colour, five lines a page, who asks for July 4th (with a line end after the date
// that answers the first paging prompt), continues, goes on without stops, and leaves; each
// answer comes after a wait. The entry files take several of the fake host's short reads.
class FaultTable : public ::testing::Test {
 protected:
  void SetUp() override {
    call.WriteFile("MIRALCON.CFG", "BBSNAME=Test Board\r\nCTSCHECK=YES\r\nMIRAL=C:\\DATA\r\n");
    call.WriteFile("data/miral.jul", CrLfLines({"B07041872 Calvin Coolidge", "D07041826 Thomas Jefferson",
                                                "S07041776 Declaration of Independence", "R07000000 Pay the phone bill",
                                                "B07051801 Someone else"}));
    call.WriteFile("data/miral.lcl", CrLfLines({"H07040000 Fireworks on the river", "H07050000 Not today"}));
    call.WriteFile("data/miral.bir", CrLfLines({"B0704     John Doe", "B0101     Jane Roe"}));
  }

  void OnPort() {
    call.WriteFile("DOOR.SYS", PortDoorSys());
    local_ = false;
  }
  void Local() {
    call.WriteFile("DOOR.SYS",
                   DropFileLines({{1, "COM0:"}, {10, "Anna Smith"}, {19, "30"}, {20, "GR"}, {21, "5"}}, 52));
    local_ = true;
  }

  // Runs the call with fresh fakes; `fail` switches a fault on first.
  template <typename Fail>
  Ending Run(Fail fail) {
    call.host = FakeHost{};
    call.host.root = call.root;
    call.host.line = &call.kit;
    call.host.read_size = 16;
    call.host.environment = {{"WCPORTID", "2"}, {"WCIRQID", "3"}, {"VELLORIM_DRIVE_C", call.root}};
    call.kit = FakeKit{};
    call.kit.hang_up_at_end = false;
    // An empty chunk or key makes the door wait for the next.
    if (local_) {
      call.host.keys = {"", "7", "/", "4", "\r", "", "c", "", "n", "", "\r"};
    } else {
      call.kit.chunks = {"", "7/4\r\n", "", "c", "", "n", "", "\r"};
    }
    fail(call);
    Ending ending;
    ending.exit_code = call.Run();
    DisarmCarrierLost();
    ending.sent = call.Sent();
    for (int row = 1; row <= 23; ++row) {
      ending.screen += call.host.screen.RowText(row);
      if (!call.ScreenRow(row).empty()) ending.last_row = call.ScreenRow(row);
    }
    ending.bar = call.ScreenRow(24) + "\n" + call.ScreenRow(25);
    const PcScreen& screen = call.host.screen;
    ending.screen_given_back = screen.WindowTop() == 1 && screen.WindowBottom() == PcScreen::kRows &&
                               screen.Foreground() == 7 && screen.Background() == 0 && Call.PortNumber == 0;
    const std::vector<std::string>& calls = call.kit.calls;
    ending.port_opened = !calls.empty() && StartsWith(calls.front(), "Open");
    ending.closes = static_cast<int>(std::count(calls.begin(), calls.end(), "Close"));
    ending.closed_last = !calls.empty() && calls.back() == "Close";
    ending.refused_sends = call.kit.refused_sends;
    ending.host = call.host;
    ending.kit = call.kit;
    return ending;
  }

  // The call without a fault: the display came, the goodbye ended it.
  Ending RunNormally() {
    Ending normal = Run([](CallHarness&) {});
    EXPECT_EQ(normal.exit_code, 0);
    EXPECT_NE(normal.screen.find("Fireworks on the river"), std::string::npos) << normal.screen;
    EXPECT_EQ(normal.last_row, " Returning to main menu.");
    return normal;
  }

  // Each call of each host operation fails, alone and with every later call: the failure
  // report with its code, once, above the status bar (drawn whole, or not at all); the
  // goodbye to the caller after what had been sent, unless the failure strikes again in the
  // exit's pause; the port closed once; the screen given back.
  int CheckHostFaults(const Ending& normal) {
    int runs = 0;
    for (const HostFault& fault : kHostFaults) {
      int calls = normal.host.faults.Calls(fault.op);
      for (Repeat repeat : {Repeat::Once, Repeat::EveryLaterCall}) {
        for (int n = 1; n <= calls; ++n, ++runs) {
          Ending ending = Run([&](CallHarness& c) { c.host.faults.Fail(fault.op, n, fault.code, repeat); });
          std::string where = std::string(SeamOpName(fault.op)) + " call " + std::to_string(n) +
                              (repeat == Repeat::Once ? " alone" : " and later");
          EXPECT_EQ(ending.exit_code, 0) << where;
          EXPECT_EQ(Occurrences(ending.screen, "Error type: " + std::to_string(fault.code) + "  has occurred."), 1)
              << where << "\n"
              << ending.screen;
          EXPECT_TRUE(ReportOnBlack(ending)) << where;
          EXPECT_TRUE(ending.screen_given_back) << where;
          EXPECT_TRUE(ending.bar == normal.bar || ending.bar == "\n") << where << "\n" << ending.bar;
          bool exit_completed = ending.last_row == " Returning to main menu.";
          bool pause_fails = repeat == Repeat::EveryLaterCall && UsedByPauses(fault.op);
          EXPECT_TRUE(exit_completed || pause_fails) << where << "\n" << ending.screen;
          if (ending.port_opened) {
            EXPECT_EQ(ending.closes, 1) << where;
            EXPECT_TRUE(ending.closed_last) << where;
          }
          std::string before_goodbye = ending.sent;
          if (ending.port_opened && exit_completed) {
            bool said_goodbye =
                ending.sent.size() >= kGoodbye.size() &&
                ending.sent.compare(ending.sent.size() - kGoodbye.size(), kGoodbye.size(), kGoodbye) == 0;
            EXPECT_TRUE(said_goodbye) << where;
            if (said_goodbye) before_goodbye.resize(ending.sent.size() - kGoodbye.size());
          }
          EXPECT_TRUE(StartsWith(normal.sent, before_goodbye)) << where;
        }
      }
    }
    return runs;
  }

  CallHarness call;

 private:
  bool local_ = false;
};

TEST_F(FaultTable, EveryHostOperationFailsAtEachOfItsCallsInACallOnAPort) {
  OnPort();
  Ending normal = RunNormally();
  for (const HostFault& fault : kHostFaults) EXPECT_GT(normal.host.faults.Calls(fault.op), 0) << SeamOpName(fault.op);
  RecordProperty("runs", CheckHostFaults(normal));
}

TEST_F(FaultTable, EveryHostOperationFailsAtEachOfItsCallsInALocalCall) {
  Local();
  Ending normal = RunNormally();
  EXPECT_TRUE(normal.sent.empty());
  RecordProperty("runs", CheckHostFaults(normal));
}

// The caller hangs up at each call of each line operation: nothing more reaches the caller,
// the door stops at the first send the line refuses, closes the port once and shows the
// carrier-lost message, unless the drop comes once an exit has begun (the call then ends as it
// was ending, and a drop in the goodbye pause ends the pause). A line that cannot be opened
// ends with the port report.
TEST_F(FaultTable, TheLineDropsAtEachCallOfEachLineOperation) {
  OnPort();
  Ending normal = RunNormally();
  int runs = 0;
  for (SeamOp op : kLineOps) {
    int calls = normal.kit.faults.Calls(op);
    EXPECT_GT(calls, 0) << SeamOpName(op);
    for (int n = 1; n <= calls; ++n, ++runs) {
      Ending ending = Run([&](CallHarness& c) { c.kit.faults.Fail(op, n, 5, Repeat::EveryLaterCall); });
      std::string where = std::string(SeamOpName(op)) + " call " + std::to_string(n);
      EXPECT_EQ(ending.exit_code, 0) << where;
      EXPECT_TRUE(ending.screen_given_back) << where;
      EXPECT_TRUE(ending.bar == normal.bar || ending.bar == "\n") << where << "\n" << ending.bar;
      EXPECT_EQ(ending.last_row, " Returning to main menu.") << where;
      EXPECT_TRUE(StartsWith(normal.sent, ending.sent)) << where;
      EXPECT_LE(ending.refused_sends, 1) << where;
      EXPECT_EQ(Occurrences(ending.screen, "Error type:"), 0) << where;
      if (op == SeamOp::KitOpen) {
        EXPECT_EQ(Occurrences(ending.screen, "Error on port 2 at  5"), 1) << where;
        EXPECT_TRUE(ending.sent.empty()) << where;
        EXPECT_EQ(ending.closes, 0) << where;
        continue;
      }
      EXPECT_EQ(ending.closes, 1) << where;
      EXPECT_TRUE(ending.closed_last) << where;
      ASSERT_TRUE(ending.kit.first_fault_in_exit.has_value()) << where;
      EXPECT_EQ(Occurrences(ending.screen, kCarrierLost), *ending.kit.first_fault_in_exit ? 0 : 1) << where;
    }
  }
  RecordProperty("runs", runs);
}

}  // namespace
}  // namespace vellorim::testing
