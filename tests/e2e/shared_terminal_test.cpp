// Several callers at once on a listener started in one terminal: each door inherits the same
// open terminal, only the first takes it as its console, and the terminal gets its modes back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "e2e/door_process.h"
#include "e2e/terminal_modes.h"
#include "e2e/tmux_console.h"
#include "support/wait_until.h"

namespace vellorim::e2e {
namespace {

const std::string kPrompt = " Enter date in the form MM/DD or press [enter] to quit: ";
constexpr milliseconds kWithGoodbyePause(4000);

class TwoDoorsOnOneTerminal : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    dir_.Write("MIRALCON.CFG", "BBSNAME=Test Board\r\nLOGFILE=door.log\r\n");
    for (int node : {1, 2}) {
      dir_.Write(
          "node" + std::to_string(node) + "/DOOR.SYS",
          DoorSys({{1, "COM1:"}, {4, std::to_string(node)}, {5, "19200"}, {10, "Caller " + std::to_string(node)}}));
    }
    // The shell's terminal as a listener finds it: canonical, echoing, with signals.
    termios modes = console_.NearModes();
    modes.c_lflag |= ICANON | ECHO | ISIG;
    tcsetattr(console_.near.Get(), TCSANOW, &modes);
    console_.KeepReading();
  }
  Launch NodeOn(const Pty& line, int node) const {
    Launch launch{.directory = dir_.path, .env = {{"WCPORTID", "1"}, {"WCIRQID", "4"}, {"VELLORIM_COM1", line.name}}};
    launch.arguments = {"node" + std::to_string(node)};
    return WithConsole(launch, console_);
  }
  DoorDirectory dir_;
  Pty console_;
};

// Whichever ends first, the terminal has the modes it had before either door, only the first
// door drew on it, and the second says in the log that it runs without a console.
TEST_P(TwoDoorsOnOneTerminal, OnlyTheFirstTakesTheConsoleAndTheModesComeBack) {
  const bool first_ends_first = GetParam();
  termios found = console_.NearModes();
  Pty line1, line2;
  Door first(NodeOn(line1, 1));
  ASSERT_TRUE(line1.ReadUntil(kPrompt));
  ASSERT_TRUE(console_.ReadUntil("Caller 1 authorized until"));
  Door second(NodeOn(line2, 2));
  ASSERT_TRUE(line2.ReadUntil(kPrompt));
  line2.Send("7/4\r");
  ASSERT_TRUE(line2.ReadUntil(kPrompt, milliseconds(3000), line2.Received().find(kPrompt) + kPrompt.size()));
  EXPECT_EQ(console_.NearModes().c_lflag & (ECHO | ICANON), 0u);  // the first door's raw keyboard

  Pty& ends_first = first_ends_first ? line1 : line2;
  Pty& ends_last = first_ends_first ? line2 : line1;
  Door& door_first = first_ends_first ? first : second;
  Door& door_last = first_ends_first ? second : first;
  ends_first.Send("\r");
  EXPECT_EQ(door_first.ExitWithin(kWithGoodbyePause), 0);
  ends_last.Send("\r");
  EXPECT_EQ(door_last.ExitWithin(kWithGoodbyePause), 0);

  ExpectSameModes(console_.NearModes(), found);
  std::string drawn = console_.Received();
  EXPECT_EQ(drawn.find("Caller 2"), std::string::npos) << "the second door drew on the terminal";
  EXPECT_EQ(drawn.find("7/4"), std::string::npos);
  std::string log = FileText(dir_.path + "/door.log");
  EXPECT_NE(log.find("Vellorim node 2: Another door has this terminal as its console: none for this call.\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("Vellorim node 1: Another door"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Endings, TwoDoorsOnOneTerminal, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FirstEndsFirst" : "SecondEndsFirst"; });

// Once the first door has ended, the next one takes the terminal again.
TEST_F(TwoDoorsOnOneTerminal, TheNextDoorTakesTheConsoleOnceTheFirstHasEnded) {
  Pty line1, line2;
  {
    Door first(NodeOn(line1, 1));
    ASSERT_TRUE(line1.ReadUntil(kPrompt));
    line1.Send("\r");
    EXPECT_EQ(first.ExitWithin(kWithGoodbyePause), 0);
  }
  Door second(NodeOn(line2, 2));
  ASSERT_TRUE(line2.ReadUntil(kPrompt));
  EXPECT_TRUE(console_.ReadUntil("Caller 2 authorized until"));
  line2.Send("\r");
  EXPECT_EQ(second.ExitWithin(kWithGoodbyePause), 0);
  EXPECT_EQ(FileText(dir_.path + "/door.log").find("Another door"), std::string::npos);
}

termios ModesOf(const std::string& terminal) {
  termios modes{};
  int fd = open(terminal.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  tcgetattr(fd, &modes);
  close(fd);
  return modes;
}

// The listener of the install guide, started in a terminal: every door it starts has the
// socket as its standard input and output and that terminal as its controlling terminal.
TEST(ListenerInATerminal, TwoCallersAtOnceLeaveTheTerminalAsItWas) {
  DoorDirectory dir;
  dir.Write("MIRALCON.CFG", "FOSSIL=YES\r\nTELNET=NO\r\nLOGFILE=door.log\r\n");
  dir.Write("guest/DOOR.SYS", DoorSys({{1, "COM1:"}, {4, "1"}, {10, "Guest Caller"}, {19, "60"}}));
  int port = FreePort();
  dir.Write("listen", "exec socat TCP-LISTEN:" + std::to_string(port) +
                          ",bind=127.0.0.1,reuseaddr,fork SYSTEM:'WCPORTID=1 WCIRQID=0 exec " + DoorBinary() +
                          " guest/DOOR.SYS'\n");
  TmuxConsole console(dir.path, {}, "/bin/sh");
  std::string terminal = console.Format("#{pane_tty}");
  termios found = ModesOf(terminal);
  console.Type("'sh listen' Enter");
  ASSERT_TRUE(WaitForListener(port));

  std::string first_received, second_received;
  int first = ConnectTo(port);
  ASSERT_TRUE(ReadUntil(first, first_received, kPrompt, milliseconds(3000), 0));
  ASSERT_TRUE(console.WaitFor("Guest Caller authorized until"));
  int second = ConnectTo(port);
  ASSERT_TRUE(ReadUntil(second, second_received, kPrompt, milliseconds(3000), 0));
  EXPECT_EQ(ModesOf(terminal).c_lflag & (ECHO | ICANON), 0u);  // the first door's keyboard, raw

  close(first);  // the first caller hangs up, the second leaves after it
  ASSERT_EQ(write(second, "\r", 1), 1);
  ASSERT_TRUE(ReadUntil(second, second_received, " Returning to main menu.", milliseconds(4000), 0));
  close(second);
  std::string log;
  testing::WaitUntil(
      [&] {
        log = FileText(dir.path + "/door.log");
        return log.find("ended: caller left") != std::string::npos &&
               log.find("ended: carrier lost") != std::string::npos;
      },
      kGetsThere);
  EXPECT_NE(log.find("Vellorim node 1: Another door has this terminal as its console: none for this call.\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("Another door"), log.rfind("Another door")) << log;
  // The end of the call is logged before the door gives the terminal back and exits.
  testing::WaitUntil([&] { return ModesOf(terminal).c_lflag == found.c_lflag; }, kGetsThere);
  ExpectSameModes(ModesOf(terminal), found);
}

// The lock is on each terminal's own device, also where the door reaches its terminal
// through /dev/tty: doors on two terminals each take theirs.
TEST(DoorsOnTwoTerminals, EachTakesItsOwnConsole) {
  DoorDirectory dir;
  dir.Write("MIRALCON.CFG", "LOGFILE=door.log\r\n");
  dir.Write("DOOR.SYS", DoorSys({{1, "COM1:"}, {5, "19200"}, {10, "Anna Smith"}, {19, "60"}}));
  dir.Write("door-on-tty", "#!/bin/sh\nexec '" + DoorBinary() + "' </dev/null >/dev/null\n");
  chmod((dir.path + "/door-on-tty").c_str(), 0755);
  Pty line1, line2;
  TmuxConsole console1(dir.path, {"WCPORTID=1", "WCIRQID=4", "VELLORIM_COM1=" + line1.name}, dir.path + "/door-on-tty");
  TmuxConsole console2(dir.path, {"WCPORTID=1", "WCIRQID=4", "VELLORIM_COM1=" + line2.name}, dir.path + "/door-on-tty");
  ASSERT_TRUE(line1.ReadUntil(kPrompt));
  ASSERT_TRUE(line2.ReadUntil(kPrompt));
  EXPECT_TRUE(console1.WaitFor("Anna Smith authorized until"));
  EXPECT_TRUE(console2.WaitFor("Anna Smith authorized until"));
  line1.HangUp();
  line2.HangUp();
  EXPECT_EQ(console1.ExitCode(milliseconds(2000)), 0);
  EXPECT_EQ(console2.ExitCode(milliseconds(2000)), 0);
  EXPECT_EQ(FileText(dir.path + "/door.log").find("Another door"), std::string::npos);
}

}  // namespace
}  // namespace vellorim::e2e
