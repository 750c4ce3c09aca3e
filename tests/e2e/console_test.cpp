// The local console drawn on a real terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

#include "e2e/door_process.h"
#include "e2e/tmux_console.h"

namespace vellorim::e2e {
namespace {

constexpr milliseconds kQuick(2000);

class ConsoleOnATerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("MIRALCON.CFG", "BBSNAME=Test Board\r\n");
    dir_.Write("DOOR.SYS", DoorSys({{1, "COM0:"}, {2, "19200"}, {10, "Anna Smith"}, {15, "50"}, {19, "60"},
                                     {20, "GR"}, {21, "0"}}));
    dir_.Write("MIRAL.JUL", "S07041776 Declaration of Independence\r\n");
  }
  DoorDirectory dir_;
};

TEST_F(ConsoleOnATerminal, ALocalCallShowsTheStatusBarBelowTheText) {
  TmuxConsole console(dir_.path, {}, DoorBinary());
  ASSERT_TRUE(console.WaitFor("Enter date in the form MM/DD"));
  std::vector<std::string> rows = console.Rows();
  EXPECT_TRUE(std::regex_match(rows[23], std::regex("    Vellorim {27}LOCAL MODE entered at \\d\\d:\\d\\d:\\d\\d")))
      << rows[23];
  EXPECT_TRUE(std::regex_match(rows[24], std::regex("    Anna Smith authorized until \\d\\d:\\d\\d {17}Security:  50")))
      << rows[24];
  EXPECT_NE(console.Rows(true)[23].find("47m"), std::string::npos);  // on light grey

  console.Type("7/4 Enter");
  ASSERT_TRUE(console.WaitFor(" Displaying entries for July 4th."));
  ASSERT_TRUE(console.WaitFor("quit:"));
  rows = console.Rows();
  EXPECT_EQ(std::count(rows.begin(), rows.begin() + 23, "    In 1776 Declaration of Independence"), 1);
  EXPECT_TRUE(rows[23].starts_with("    Vellorim"));
  EXPECT_TRUE(rows[24].starts_with("    Anna Smith"));
  console.Type("Enter");
  ASSERT_EQ(console.ExitCode(kQuick), 0);
  rows = console.Rows();
  bool goodbye = false;
  for (int row = 0; row < 23; ++row) goodbye = goodbye || rows[row] == " Returning to main menu.";
  EXPECT_TRUE(goodbye);                           // the final screen stays on the terminal
  EXPECT_TRUE(rows[23].starts_with("    Vellorim")) << ::testing::PrintToString(rows);  // status bar included
}

// Whatever the caller types reaches the operator's terminal only as glyphs: no clearing,
// no title change, no colour change, no bell.
TEST_F(ConsoleOnATerminal, CallerBytesShowAsGlyphsOnly) {
  dir_.Write("DOOR.SYS", DoorSys({{1, "COM1:"}, {2, "19200"}, {3, "8"}, {5, "19200"}, {10, "Anna Smith"},
                                   {15, "50"}, {19, "60"}, {20, "GR"}, {21, "0"}}));
  Pty line;
  TmuxConsole console(dir_.path, {"WCPORTID=1", "WCIRQID=4", "VELLORIM_COM1=" + line.name}, DoorBinary());
  ASSERT_TRUE(line.ReadUntil("quit: "));
  std::string title = console.Format("#{pane_title}");
  line.Send("\x1b[2J\x1b]2;owned\x07\x1b[5mX\x9b" "1m\r");
  ASSERT_TRUE(console.WaitFor("NOT A VALID DATE"));
  std::vector<std::string> rows = console.Rows();
  bool shown = false;
  for (const std::string& row : rows) {
    shown = shown || row.find("quit: ←[2J←]2;owned•←[5mX") != std::string::npos;
  }
  EXPECT_TRUE(shown);
  EXPECT_TRUE(rows[23].starts_with("    Vellorim"));  // the screen was not cleared
  EXPECT_EQ(console.Format("#{pane_title}"), title);
  line.HangUp();
  EXPECT_EQ(console.ExitCode(kQuick), 0);
}

}  // namespace
}  // namespace vellorim::e2e
