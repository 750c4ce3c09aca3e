// The door as a board starts it, on a pseudo-terminal line, on a socket, and locally.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "e2e/door_process.h"
#include "e2e/terminal_modes.h"
#include "support/process_state.h"
#include "support/wait_until.h"

namespace vellorim::e2e {
namespace {

const std::string kYellow = "\x1b[1;33;40m";
const std::string kCyan = "\x1b[1;36;40m";
const std::string kWhite = "\x1b[1;37;40m";
const std::string kRed = "\x1b[1;31;40m";
const std::string kPrompt = kYellow + " Enter date in the form MM/DD or press [enter] to quit: " + kCyan;
const std::string kGoodbye = "\r\n\r\n\r\n" + kYellow + " Returning to main menu.\r\n\r\n\x1b[0m";

// Generous limits: a door that hangs fails the test here instead of stalling it.
constexpr milliseconds kQuick(1000);
constexpr milliseconds kWithGoodbyePause(4000);

class DoorOnALine : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("MIRALCON.CFG", "BBSNAME=Test Board\r\n");
    dir_.Write("DOOR.SYS", RemoteDoorSys());
  }
  Launch OnPty(const Pty& line) const {
    return Launch{.directory = dir_.path, .env = {{"WCPORTID", "1"}, {"WCIRQID", "4"}, {"VELLORIM_COM1", line.name}}};
  }
  DoorDirectory dir_;
};

TEST_F(DoorOnALine, ACallOnAPseudoTerminalGetsEveryByteUntranslated) {
  dir_.Write("DOOR.SYS", RemoteDoorSys({{20, ""}}));  // no colour
  dir_.Write("MIRAL.JUL", "S07041776 Declaration of Independence\r\nB07041872 Calvin Coolidge\r\n");
  const std::string prompt = " Enter date in the form MM/DD or press [enter] to quit: ";
  Pty line;
  termios found = line.NearModes();
  Door door(OnPty(line));
  ASSERT_TRUE(line.ReadUntil(prompt));
  EXPECT_EQ(line.Received(),
            "\f Welcome, Anna, to Vellorim\r\n\r\n"
            " Vellorim 1.0 for Linux, by the Vellorim developers, featuring\r\n"
            " Vellorim serial kit for Linux 1.0 on " +
                line.name + "\r\n\r\n" + prompt);
  size_t mark = line.Received().size();

  // A line feed in a rejected entry comes back as it went: no echo by the line discipline,
  // no CR/LF mapping either way. An escape sequence is a key that the prompt drops.
  line.Send("ab\n\x1b[2J\r");
  ASSERT_TRUE(line.ReadUntil(prompt, kQuick, mark));
  EXPECT_EQ(line.Received().substr(mark), "ab\n\r\n\r\n ab\n << NOT A VALID DATE!\r\n\r\n" + prompt);
  mark = line.Received().size();

  line.Send("7/4\r");
  ASSERT_TRUE(line.ReadUntil(prompt, kQuick, mark));
  EXPECT_EQ(line.Received().substr(mark),
            "7/4\r\n\r\n Searching files ... one moment ... \r\n\r\n"
            "\f\r\n Displaying entries for July 4th.\r\n\r\n"
            " Celebrities born on that date ...\r\n    In 1872 Calvin Coolidge\r\n\r\n"
            " Events on this day in history ...\r\n    In 1776 Declaration of Independence\r\n \r\n\r\n" +
                prompt);
  mark = line.Received().size();

  line.Send("\r");
  EXPECT_EQ(door.ExitWithin(kWithGoodbyePause), 0);
  const std::string goodbye = "\r\n\r\n\r\n Returning to main menu.\r\n\r\n";
  ASSERT_TRUE(line.ReadUntil(goodbye, kQuick, mark));
  EXPECT_EQ(line.Received().substr(mark), goodbye);
  ExpectSameModes(line.NearModes(), found);
}

TEST_F(DoorOnALine, AFossilCallOnASocketAsStandardInputAndOutput) {
  dir_.Write("MIRALCON.CFG", "BBSNAME=Test Board\r\nFOSSIL=YES\r\n");
  SocketLine line;
  Door door(Launch{.directory = dir_.path,
                   .env = {{"WCPORTID", "1"}, {"WCIRQID", "0"}},
                   .stdin_fd = line.door,
                   .stdout_fd = line.door});
  ASSERT_TRUE(line.ReadUntil(kPrompt));
  size_t mark = line.received.size();
  line.Send("7/4\r");
  ASSERT_TRUE(line.ReadUntil(kPrompt, kQuick, mark));
  EXPECT_TRUE(line.received.substr(mark).starts_with("7/4\r\n\r\n"));
  mark = line.received.size();
  line.Send("\r");
  EXPECT_EQ(door.ExitWithin(kWithGoodbyePause), 0);
  line.ReadUntil(kGoodbye, kQuick, mark);
  EXPECT_EQ(line.received.substr(mark), kGoodbye);
}

TEST_F(DoorOnALine, AFossilThatCannotServeThePortEndsTheCallAtOnce) {
  dir_.Write("MIRALCON.CFG", "FOSSIL=YES\r\n");
  Door door(Launch{.directory = dir_.path,
                   .env = {{"WCPORTID", "1"}, {"WCIRQID", "0"}, {"VELLORIM_COM1", "/nonexistent/line"}}});
  EXPECT_EQ(door.ExitWithin(kQuick), 0);
}

TEST_F(DoorOnALine, ACallerHangingUpAtThePromptEndsTheCallAtOnce) {
  {
    SCOPED_TRACE("pseudo-terminal");
    Pty line;
    Door door(OnPty(line));
    ASSERT_TRUE(line.ReadUntil(kPrompt));
    line.HangUp();
    EXPECT_EQ(door.ExitWithin(kQuick), 0);
  }
  {
    SCOPED_TRACE("socket");
    dir_.Write("MIRALCON.CFG", "FOSSIL=YES\r\n");
    SocketLine line;
    Door door(Launch{.directory = dir_.path,
                     .env = {{"WCPORTID", "1"}, {"WCIRQID", "0"}},
                     .stdin_fd = line.door,
                     .stdout_fd = line.door});
    ASSERT_TRUE(line.ReadUntil(kPrompt));
    close(line.caller);
    line.caller = -1;
    EXPECT_EQ(door.ExitWithin(kQuick), 0);
  }
}

// The caller types far more than it reads, so the door's answers fill the line and the door
// is held in the middle of sending when the caller hangs up. A line is echoed only up to its
// length limit, so it is Enter that makes the door send: each line comes back as typed, with
// the rejection and the prompt again.
TEST_F(DoorOnALine, ACallerHangingUpWhileTheDoorIsSendingEndsTheCallAtOnce) {
  Pty line;
  Door door(OnPty(line));
  ASSERT_TRUE(line.ReadUntil(kPrompt));
  fcntl(line.far.Get(), F_SETFL, O_NONBLOCK);
  std::string typing;
  for (int lines = 0; lines < 4; ++lines) typing += std::string(1000, 'x') + "\r";
  // Held in the middle of sending: keys wait on the line, yet the door sits in its poll
  // without reading them.
  auto held = [&] {
    uint64_t read_before = testing::BytesRead(door.Pid());
    int unread = 0;
    return ioctl(line.near.Get(), FIONREAD, &unread) == 0 && unread > 0 && door.WaitingWithin(kQuick) &&
           testing::BytesRead(door.Pid()) == read_before;
  };
  ASSERT_TRUE(testing::WaitUntil(
      [&] {
        if (write(line.far.Get(), typing.data(), typing.size()) < 0 && errno != EAGAIN) return false;
        return held();
      },
      kGetsThere));
  line.HangUp();
  EXPECT_EQ(door.ExitWithin(kQuick), 0);
}

// A display far longer than the line holds (about 120 KB): the caller hangs up while the
// door is held in the middle of sending it.
TEST_F(DoorOnALine, ACallerHangingUpDuringALongDisplayEndsTheCallAtOnce) {
  std::string month;
  for (char category : std::string("BDHIS")) {
    for (int year = 1800; year < 1876; ++year) {
      month += std::string(1, category) + "0704" + std::to_string(year) + " " + std::string(300, 'y') + "\r\n";
    }
  }
  dir_.Write("MIRAL.JUL", month);
  Pty line;
  Door door(OnPty(line));
  ASSERT_TRUE(line.ReadUntil(kPrompt));
  line.Send("7/4\r");
  ASSERT_TRUE(line.ReadUntil("Displaying entries for July 4th."));
  line.HangUp();
  EXPECT_EQ(door.ExitWithin(kQuick), 0);
}

struct SignalCase {
  const char* what;
  int signal_number;
  bool remote;
};

class DoorEndedBySignal : public DoorOnALine, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(DoorEndedBySignal, EndsTheCallAndGivesBackTheTerminalModes) {
  const SignalCase& c = GetParam();
  if (!c.remote) dir_.Write("DOOR.SYS", DoorSys({{1, "COM0:"}, {10, "Anna Smith"}, {20, "GR"}}));
  Pty console;  // the operator's terminal: the door's standard input and output
  console.KeepReading();
  Pty line;
  termios console_found = console.NearModes();
  termios line_found = line.NearModes();
  Launch launch = WithConsole(OnPty(line), console);
  Door door(launch);
  if (c.remote) {
    ASSERT_TRUE(line.ReadUntil(kPrompt));
  } else {
    ASSERT_TRUE(console.ReadUntil("Enter date in the form MM/DD"));
  }
  EXPECT_EQ(console.NearModes().c_lflag & (ECHO | ICANON), 0u);  // the keyboard is read raw meanwhile
  size_t mark = console.Received().size();
  door.Signal(c.signal_number);
  EXPECT_EQ(door.ExitWithin(kQuick), 0);
  ExpectSameModes(console.NearModes(), console_found);
  ExpectSameModes(line.NearModes(), line_found);
  EXPECT_TRUE(console.ReadUntil("Returning to main menu.", kQuick, mark));
}

INSTANTIATE_TEST_SUITE_P(Signals, DoorEndedBySignal,
                         ::testing::Values(SignalCase{"SigtermRemote", SIGTERM, true},
                                           SignalCase{"SighupRemote", SIGHUP, true},
                                           SignalCase{"SigtermLocal", SIGTERM, false},
                                           SignalCase{"SighupLocal", SIGHUP, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// An entry file that is a FIFO whose writer stays silent holds the search; an ending signal
// ends that read too, and the call ends as every signalled call does.
TEST_F(DoorOnALine, AnEndingSignalEndsAReadOfAnEntryFileThatNothingIsWrittenTo) {
  const std::string fifo = dir_.path + "/MIRAL.JUL";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Open at both ends: a writer that never writes, and no wait for a reader.
  int silent_writer = open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(silent_writer, 0);
  int log[2];
  ASSERT_EQ(pipe2(log, O_CLOEXEC), 0);
  Pty console;
  console.KeepReading();
  Pty line;
  termios console_found = console.NearModes();
  termios line_found = line.NearModes();
  Launch launch = WithConsole(OnPty(line), console);
  launch.stderr_fd = log[1];
  Door door(launch);
  close(log[1]);
  ASSERT_TRUE(line.ReadUntil(kPrompt));
  line.Send("7/4\r");
  ASSERT_TRUE(line.ReadUntil("Searching files ... one moment ..."));
  EXPECT_EQ(door.ExitWithin(milliseconds(300)), std::nullopt);  // held by the read
  door.Signal(SIGTERM);
  ASSERT_EQ(door.ExitWithin(kQuick), 0);  // before the log is read to its end
  close(silent_writer);
  ExpectSameModes(console.NearModes(), console_found);
  ExpectSameModes(line.NearModes(), line_found);
  std::string logged = ReadToEnd(log[0]);
  close(log[0]);
  EXPECT_NE(logged.find("Vellorim: Call of Anna Smith ended: "), std::string::npos) << logged;
}

// A pipe on standard input scripts a local call; with no terminal nothing is drawn.
TEST_F(DoorOnALine, ALocalCallScriptedThroughAPipe) {
  dir_.Write("DOOR.SYS", DoorSys({{1, "COM0:"}, {10, "Anna Smith"}, {20, "GR"}}));
  for (const char* script : {"7/4\r\r", "7/4\r", "", "\x1b[A7/4\r2/30\r\r"}) {
    SCOPED_TRACE(::testing::Message() << "script of " << std::strlen(script) << " bytes");
    int keys[2], screen[2];
    ASSERT_EQ(pipe(keys), 0);
    ASSERT_EQ(pipe(screen), 0);
    ASSERT_EQ(write(keys[1], script, std::strlen(script)), static_cast<ssize_t>(std::strlen(script)));
    close(keys[1]);
    Door door(Launch{.directory = dir_.path, .stdin_fd = keys[0], .stdout_fd = screen[1]});
    close(keys[0]);
    close(screen[1]);
    EXPECT_EQ(door.ExitWithin(kQuick), 0);
    char byte;
    EXPECT_EQ(read(screen[0], &byte, 1), 0);  // standard output saw nothing
    close(screen[0]);
  }
}

// The year comes from the system clock, so faketime decides whether 2/29 is a date.
TEST_F(DoorOnALine, TheSystemYearDecidesTheLeapDay) {
  struct Case {
    const char* now;
    bool accepted;
  };
  for (const Case& c : {Case{"@2024-03-01 10:00:00", true}, Case{"@2023-03-01 10:00:00", false}}) {
    SCOPED_TRACE(c.now);
    Pty line;
    Launch launch = OnPty(line);
    launch.prefix = {"faketime", "-f", c.now};
    Door door(launch);
    ASSERT_TRUE(line.ReadUntil(kPrompt));
    size_t mark = line.Received().size();
    line.Send("2/29\r");
    ASSERT_TRUE(line.ReadUntil(kPrompt, kQuick, mark));
    EXPECT_EQ(line.Received().find("NOT A VALID DATE", mark) == std::string::npos, c.accepted);
    line.HangUp();
    EXPECT_EQ(door.ExitWithin(kQuick), 0);
  }
}

}  // namespace
}  // namespace vellorim::e2e
