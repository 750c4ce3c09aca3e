// One whole remote call, as the caller receives it byte for byte and as the operator's
// screen shows it cell for cell: colour, a page length of 5, a CR LF terminal, every exit step.
#include <gtest/gtest.h>

#include <string>

#include "support/call_harness.h"

namespace vellorim::testing {
namespace {

const std::string kY = "\x1b[1;33;40m";  // yellow
const std::string kC = "\x1b[1;36;40m";  // light cyan
const std::string kW = "\x1b[1;37;40m";  // white
const std::string kPrompt = " Enter date in the form MM/DD or press [enter] to quit: ";
const std::string kPaging = " [C]ontinue, [S]top, [N]onstop: ";

std::string Erased(int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += "\b \b";
  return bytes;
}

class WholeRemoteCall : public ::testing::Test {
 protected:
  void SetUp() override {
    call.WriteFile("MIRALCON.CFG", "BBSNAME=Test Board\r\nCTSCHECK=YES\r\nMIRAL=C:\\DATA\r\n");
    call.WriteFile("DOOR.SYS", PortDoorSys());
    call.WriteFile("data/miral.jul", CrLfLines({"B07041872 Calvin Coolidge", "D07041826 Thomas Jefferson",
                                                "S07041776 Declaration of Independence", "R07000000 Pay the phone bill",
                                                "B07051801 Someone else"}));
    call.host.environment = {{"WCPORTID", "2"}, {"WCIRQID", "3"}, {"VELLORIM_DRIVE_C", call.root}};
    call.host.now = LocalDateTime{2024, 7, 1, 12, 0, 0, 0};
    // The terminal ends lines with CR LF; the caller answers two paging prompts, then leaves.
    call.kit.chunks = {"7/4\r\n", "c", "\r", "\r"};
  }
  CallHarness call;
};

TEST_F(WholeRemoteCall, TheCallerReceivesExactlyThis) {
  ASSERT_EQ(call.Run(), 0);
  const std::string banner = kProbeSent + kColorClear + kW + " Welcome, Anna, to Vellorim\r\n\r\n" + kC +
                             " Vellorim 1.0 for Linux, by the Vellorim developers, featuring\r\n" + kC +
                             " Fake serial kit 1.0\r\n\r\n";
  // The line end after the entry is the sixth since the banner began: the page is full, and
  // the LF the terminal sent after its CR answers the prompt as a continue.
  const std::string entry = kY + kPrompt + kC + "7/4\r\n\r\n" + kY + kPaging + "\n" + Erased(33);
  const std::string display =
      kY + " Searching files ... one moment ... \r\n\r\n" + kColorClear + "\r\n" + kY +
      " Displaying entries for July 4th.\r\n\r\n" + kY + " Celebrities born on that date ...\r\n" + kC +
      "    In 1872 Calvin Coolidge\r\n" + "\r\n" + kY + kPaging + "C" + Erased(33) + kY +
      "Notables who died on this date ...\r\n" + kC + "    In 1826 Thomas Jefferson\r\n" + kC + " \r\n" + kY +
      " Events on this day in history ...\r\n" + kC + "    In 1776 Declaration of Independence\r\n" + kC + " \r\n" +
      kY + kPaging + Erased(32) + kY + " And remember ...\r\n" + kC + "    Pay the phone bill\r\n\r\n";
  const std::string goodbye =
      kY + kPrompt + kC + "\r\n\r\n" + "\r\n" + kY + " Returning to main menu.\r\n\r\n" + kColorReset;
  EXPECT_EQ(call.Sent(), banner + entry + display + goodbye);
  EXPECT_EQ(call.kit.calls.front(), "Open port=2 irq=3 data=8 parity=0 stop=0 speed=19200 flow=2 fossil=0");
  EXPECT_EQ(call.kit.calls.back(), "Close");
}

TEST_F(WholeRemoteCall, TheOperatorSeesTheSameTextAboveTheStatusBar) {
  ASSERT_EQ(call.Run(), 0);
  // The screen clear wiped the search line; the rows scroll up from the window's bottom row,
  // and each paging prompt was erased and written over by the line that followed it.
  const char* expected[] = {
      "",
      "",
      "",
      " Displaying entries for July 4th.",
      "",
      " Celebrities born on that date ...",
      "    In 1872 Calvin Coolidge",
      "",
      "Notables who died on this date ...",
      "    In 1826 Thomas Jefferson",
      "",
      " Events on this day in history ...",
      "    In 1776 Declaration of Independence",
      "",
      " And remember ...",
      "    Pay the phone bill",
      "",
      " Enter date in the form MM/DD or press [enter] to quit:",
      "",
      "",
      " Returning to main menu.",
      "",
      "",
  };
  for (int row = 1; row <= 23; ++row) EXPECT_EQ(call.ScreenRow(row), expected[row - 1]) << "row " << row;
  EXPECT_EQ(call.ScreenRow(24), "    Vellorim                           COM2 at 9600 entered at 12:00:00");
  EXPECT_EQ(call.ScreenRow(25), "    Anna Smith authorized until 12:30                 Security:  100");
  PcScreen& screen = call.host.screen;
  EXPECT_EQ(screen.At(6, 2), (Cell{'C', 14, 0}));  // headings in yellow
  EXPECT_EQ(screen.At(7, 5), (Cell{'I', 11, 0}));  // entries in light cyan
  EXPECT_EQ(screen.At(24, 1), (Cell{' ', 0, 7}));  // the bar in black on light grey
  EXPECT_EQ(screen.At(25, 78), (Cell{' ', 0, 7}));
  EXPECT_EQ(screen.At(25, 79), (Cell{' ', 7, 0}));
}

}  // namespace
}  // namespace vellorim::testing
