// The local console drawn on a real terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <regex>
#include <string>

#include "e2e/door_process.h"
#include "e2e/tmux_console.h"
#include "support/wait_until.h"

namespace vellorim::e2e {
namespace {

constexpr milliseconds kQuick(2000);

class ConsoleOnATerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("MIRALCON.CFG", "BBSNAME=Test Board\r\n");
    dir_.Write(
        "DOOR.SYS",
        DoorSys({{1, "COM0:"}, {2, "19200"}, {10, "Anna Smith"}, {15, "50"}, {19, "60"}, {20, "GR"}, {21, "0"}}));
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
  for (int row = 0; row < 22; ++row) goodbye = goodbye || rows[row] == " Returning to main menu.";
  EXPECT_TRUE(goodbye);  // the final screen stays on the terminal, status bar included, a row up
  EXPECT_TRUE(rows[22].starts_with("    Vellorim")) << ::testing::PrintToString(rows);
  EXPECT_EQ(rows[24], "");
}

// Whatever the caller types reaches the operator's terminal only as glyphs: no clearing,
// no title change, no colour change, no bell. The prompt drops the escape sequences and the
// lone ESC of the title change; the rest of it stays in the entry.
TEST_F(ConsoleOnATerminal, CallerBytesShowAsGlyphsOnly) {
  dir_.Write("DOOR.SYS", RemoteDoorSys());
  Pty line;
  TmuxConsole console(dir_.path, {"WCPORTID=1", "WCIRQID=4", "VELLORIM_COM1=" + line.name}, DoorBinary());
  ASSERT_TRUE(line.ReadUntil("quit: "));
  std::string title = console.Format("#{pane_title}");
  line.Send(
      "\x1b[2J\x1b]2;owned\x07\x1b[5mX\x9b"
      "1m\r");
  ASSERT_TRUE(console.WaitFor("NOT A VALID DATE"));
  std::vector<std::string> rows = console.Rows();
  bool shown = false;
  for (const std::string& row : rows) {
    shown = shown || row.find("quit: ]2;owned•X") != std::string::npos;
  }
  EXPECT_TRUE(shown);
  EXPECT_TRUE(rows[23].starts_with("    Vellorim"));  // the screen was not cleared
  EXPECT_EQ(console.Format("#{pane_title}"), title);
  line.HangUp();
  EXPECT_EQ(console.ExitCode(kQuick), 0);
}

struct SizeCase {
  const char* name;
  int columns, rows;
};

class ConsoleOfSize : public ConsoleOnATerminal, public ::testing::WithParamInterface<SizeCase> {};

// The status bar on the bottom two rows, the prompt right above it, and the cursor in view
// after the answer, which runs past column 60.
TEST_P(ConsoleOfSize, KeepsTheStatusBarAtTheBottomAndThePromptInView) {
  const auto [name, columns, rows] = GetParam();
  TmuxConsole console(dir_.path, {}, DoorBinary(), columns, rows);
  ASSERT_TRUE(console.WaitFor("Enter date in the form MM/DD"));
  std::vector<std::string> shown = console.Rows();
  EXPECT_TRUE(shown[rows - 2].starts_with("    Vellorim")) << ::testing::PrintToString(shown);
  EXPECT_TRUE(shown[rows - 1].starts_with("    Anna Smith authorized until")) << shown[rows - 1];
  EXPECT_TRUE(shown[rows - 3].starts_with(" Enter date in the form MM/DD")) << shown[rows - 3];

  console.Type("0 7 / 0 4");
  ASSERT_TRUE(console.WaitFor("quit: 07/04"));
  EXPECT_EQ(console.Format("#{cursor_x},#{cursor_y}"),
            std::to_string(std::min(columns - 1, 61)) + "," + std::to_string(rows - 3));
  console.Type("Enter");
  ASSERT_TRUE(console.WaitFor("    In 1776 Declaration of Independence"));
  console.Type("Enter");
  ASSERT_EQ(console.ExitCode(kQuick), 0);
  shown = console.Rows();
  EXPECT_TRUE(shown[rows - 3].starts_with("    Vellorim"))
      << ::testing::PrintToString(shown);  // a row up: below it the shell's
  EXPECT_TRUE(std::find(shown.begin(), shown.end(), " Returning to main menu.") != shown.end());
}

// What runs after the door on the terminal (the shell, a listener) writes on a clean row
// below the status bar, whatever the terminal's size; the final screen stays above it.
class ShellAfterTheDoor : public ConsoleOfSize {};

TEST_P(ShellAfterTheDoor, WritesOnACleanRowBelowTheStatusBar) {
  const auto [name, columns, rows] = GetParam();
  dir_.Write("door-then-shell", "#!/bin/sh\n'" + DoorBinary() + "'\necho \"rc=$?\"\n");
  chmod((dir_.path + "/door-then-shell").c_str(), 0755);
  TmuxConsole console(dir_.path, {}, dir_.path + "/door-then-shell", columns, rows);
  ASSERT_TRUE(console.WaitFor("Enter date in the form MM/DD"));
  console.Type("Enter");
  ASSERT_EQ(console.ExitCode(kQuick), 0);
  std::vector<std::string> shown = console.Rows();
  // The door's last line end scrolled the terminal a row when the bar was on its bottom row,
  // and the shell's own line end one more.
  int bar = rows > 26 ? 23 : rows - 4;
  EXPECT_TRUE(shown[bar].starts_with("    Vellorim")) << ::testing::PrintToString(shown);
  EXPECT_TRUE(shown[bar + 1].starts_with("    Anna Smith authorized until")) << shown[bar + 1];
  EXPECT_EQ(shown[bar + 2], "rc=0");
  EXPECT_TRUE(std::find(shown.begin(), shown.end(), " Returning to main menu.") != shown.end());
  // The shell's row has the terminal's own colours, not the bar's.
  EXPECT_EQ(console.Rows(true)[bar + 2].find("47m"), std::string::npos) << console.Rows(true)[bar + 2];
}

INSTANTIATE_TEST_SUITE_P(Sizes, ConsoleOfSize,
                         ::testing::Values(SizeCase{"Columns80Rows24", 80, 24}, SizeCase{"Columns60Rows20", 60, 20}),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Sizes, ShellAfterTheDoor,
                         ::testing::Values(SizeCase{"Columns80Rows24", 80, 24}, SizeCase{"Columns80Rows25", 80, 25},
                                           SizeCase{"Columns90Rows30", 90, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsoleOnATerminal, AResizeRedrawsTheWholeScreen) {
  TmuxConsole console(dir_.path, {}, DoorBinary(), 60, 20);
  ASSERT_TRUE(console.WaitFor("Enter date in the form MM/DD"));
  console.Resize(80, 25);
  ASSERT_TRUE(console.WaitFor("Security:  50"));    // cut off at 60 columns
  EXPECT_FALSE(console.ExitCode(milliseconds(0)));  // a resize ends nothing
  std::vector<std::string> rows = console.Rows();
  EXPECT_TRUE(std::regex_match(rows[23], std::regex("    Vellorim {27}LOCAL MODE entered at \\d\\d:\\d\\d:\\d\\d")))
      << rows[23];
  EXPECT_TRUE(rows[22].starts_with(" Enter date in the form MM/DD")) << rows[22];

  console.Resize(70, 12);
  ASSERT_TRUE(console.WaitFor("Security:  50"));
  testing::WaitUntil([&] { return console.Rows()[10].starts_with("    Vellorim"); }, kGetsThere);
  rows = console.Rows();
  EXPECT_TRUE(rows[10].starts_with("    Vellorim")) << ::testing::PrintToString(rows);
  EXPECT_TRUE(rows[11].starts_with("    Anna Smith authorized until")) << rows[11];
  EXPECT_TRUE(rows[9].starts_with(" Enter date in the form MM/DD")) << rows[9];
  console.Type("Enter");
  EXPECT_EQ(console.ExitCode(kQuick), 0);
}

class ConsoleWithoutCursorAddressing : public ConsoleOnATerminal, public ::testing::WithParamInterface<const char*> {};

// The status bar as two lines, then the text as lines that scroll, without any colour.
TEST_P(ConsoleWithoutCursorAddressing, GetsPlainLines) {
  TmuxConsole console(dir_.path, {GetParam()}, DoorBinary());
  ASSERT_TRUE(console.WaitFor("Enter date in the form MM/DD"));
  console.Type("7 / 5 BSpace 4 Enter");
  ASSERT_TRUE(console.WaitFor("    In 1776 Declaration of Independence"));
  console.Type("Enter");
  ASSERT_EQ(console.ExitCode(kQuick), 0);
  std::vector<std::string> rows = console.Rows();
  EXPECT_TRUE(std::regex_match(rows[0], std::regex("    Vellorim {27}LOCAL MODE entered at \\d\\d:\\d\\d:\\d\\d")))
      << ::testing::PrintToString(rows);
  EXPECT_TRUE(std::regex_match(rows[1], std::regex("    Anna Smith authorized until \\d\\d:\\d\\d {17}Security:  50")));
  std::vector<std::string> expected_order = {"Welcome, Anna, to Vellorim",
                                             " Enter date in the form MM/DD or press [enter] to quit: 7/4",
                                             " Searching files ... one moment ...",
                                             " Displaying entries for July 4th.",
                                             "    In 1776 Declaration of Independence",
                                             " Enter date in the form MM/DD or press [enter] to quit:",
                                             " Returning to main menu."};
  auto at = rows.begin();
  for (const std::string& line : expected_order) {
    at = std::find(at, rows.end(), line);
    EXPECT_NE(at, rows.end()) << line << " in " << ::testing::PrintToString(rows);
  }
  for (const std::string& row : console.Rows(true)) EXPECT_EQ(row.find('\x1b'), std::string::npos) << row;
}

INSTANTIATE_TEST_SUITE_P(Terminals, ConsoleWithoutCursorAddressing,
                         ::testing::Values("TERM=dumb", "TERM=no-such-terminal", "--unset=TERM"), [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

// The operator's terminal takes nothing (a stalled remote session, Scroll Lock): it is full
// before the door starts and nobody reads it. The caller is on a line of its own.
class StalledConsole : public ConsoleOnATerminal {
 protected:
  void SetUp() override {
    ConsoleOnATerminal::SetUp();
    dir_.Write("DOOR.SYS", RemoteDoorSys());
    int filler = open(console_.name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY);
    const std::string junk(4096, 'j');
    while (write(filler, junk.data(), junk.size()) > 0) {
    }
    close(filler);
  }
  Launch OnStalledConsole() const {
    return Launch{.directory = dir_.path,
                  .env = {{"WCPORTID", "1"}, {"WCIRQID", "4"}, {"VELLORIM_COM1", line_.name}, {"TERM", "xterm"}},
                  .stdout_fd = console_.near.Get()};
  }
  Pty console_;
  Pty line_;
  const std::string prompt_ = "quit: ";
};

class StalledConsoleEnding : public StalledConsole, public ::testing::WithParamInterface<int> {};

// Every display reaches the caller, and the call still ends at once when the caller hangs up
// or the board stops the door.
TEST_P(StalledConsoleEnding, NeitherHoldsUpTheCallerNorTheEnd) {
  std::string month;
  for (int year = 1800; year < 1876; ++year) {
    month += "S0704" + std::to_string(year) + " Event number " + std::to_string(year - 1799) + "\r\n";
  }
  dir_.Write("MIRAL.JUL", month);
  Door door(OnStalledConsole());
  ASSERT_TRUE(line_.ReadUntil(prompt_));
  for (int display = 1; display <= 10; ++display) {
    SCOPED_TRACE(::testing::Message() << "display " << display);
    size_t mark = line_.Received().size();
    line_.Send("7/4\r");
    ASSERT_TRUE(line_.ReadUntil("In 1875 Event number 76", milliseconds(3000), mark));
    ASSERT_TRUE(line_.ReadUntil(prompt_, milliseconds(3000), line_.Received().find("Event number 76", mark)));
  }
  if (GetParam() == SIGHUP) {
    line_.HangUp();
  } else {
    door.Signal(GetParam());
  }
  EXPECT_EQ(door.ExitWithin(milliseconds(1000)), 0);
  EXPECT_EQ(fcntl(console_.near.Get(), F_GETFL) & O_NONBLOCK, 0);  // the shell's terminal keeps its flags
}

INSTANTIATE_TEST_SUITE_P(Endings, StalledConsoleEnding, ::testing::Values(SIGHUP, SIGTERM),
                         [](const auto& info) { return info.param == SIGHUP ? "HangUp" : "Sigterm"; });

// Once the terminal reads again it gets the screen while the door goes on waiting for the
// caller: nothing else has to happen first.
TEST_F(StalledConsole, GetsTheScreenOnceItReadsAgain) {
  Door door(OnStalledConsole());
  ASSERT_TRUE(line_.ReadUntil(prompt_));
  console_.KeepReading();
  EXPECT_TRUE(console_.ReadUntil(" Enter date in the form MM/DD or press [enter] to quit: "));
  EXPECT_TRUE(console_.ReadUntil("COM1 at 19200 entered at "));
  line_.HangUp();
  EXPECT_EQ(door.ExitWithin(milliseconds(1000)), 0);
}

}  // namespace
}  // namespace vellorim::e2e
