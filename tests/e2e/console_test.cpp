// The local console drawn on a real terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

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

// The operator's terminal takes nothing (a stalled remote session, Scroll Lock): it is full
// before the door starts and never read. The caller is served all the same, and the call
// still ends at once when the caller hangs up or the board stops the door.
class ConsoleNobodyReads : public ConsoleOnATerminal, public ::testing::WithParamInterface<int> {};

TEST_P(ConsoleNobodyReads, NeitherHoldsUpTheCallerNorTheEnd) {
  std::string month;
  for (int year = 1800; year < 1876; ++year) {
    month += "S0704" + std::to_string(year) + " Event number " + std::to_string(year - 1799) + "\r\n";
  }
  dir_.Write("MIRAL.JUL", month);
  dir_.Write("DOOR.SYS", DoorSys({{1, "COM1:"}, {2, "19200"}, {3, "8"}, {5, "19200"}, {10, "Anna Smith"},
                                   {15, "50"}, {19, "60"}, {20, "GR"}, {21, "0"}}));
  Pty console;
  int filler = open(console.name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY);
  const std::string junk(4096, 'j');
  while (write(filler, junk.data(), junk.size()) > 0) {
  }
  close(filler);
  Pty line;
  Launch launch{dir_.path, {{"WCPORTID", "1"}, {"WCIRQID", "4"}, {"VELLORIM_COM1", line.name}, {"TERM", "xterm"}},
                -1, console.near, {}};
  Door door(launch);
  const std::string prompt = "quit: ";
  ASSERT_TRUE(line.ReadUntil(prompt));
  for (int display = 1; display <= 10; ++display) {
    SCOPED_TRACE(::testing::Message() << "display " << display);
    size_t mark = line.Received().size();
    line.Send("7/4\r");
    ASSERT_TRUE(line.ReadUntil("In 1875 Event number 76", milliseconds(3000), mark));
    ASSERT_TRUE(line.ReadUntil(prompt, milliseconds(3000), line.Received().find("Event number 76", mark)));
  }
  if (GetParam() == SIGHUP) {
    line.HangUp();
  } else {
    door.Signal(GetParam());
  }
  EXPECT_EQ(door.ExitWithin(milliseconds(1000)), 0);
  EXPECT_EQ(fcntl(console.near, F_GETFL) & O_NONBLOCK, 0);  // the shell's terminal keeps its flags
}

INSTANTIATE_TEST_SUITE_P(Endings, ConsoleNobodyReads, ::testing::Values(SIGHUP, SIGTERM),
                         [](const auto& info) { return info.param == SIGHUP ? "HangUp" : "Sigterm"; });

}  // namespace
}  // namespace vellorim::e2e
