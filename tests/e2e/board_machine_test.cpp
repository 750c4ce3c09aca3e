// The real door on a board's machine where anything may be found: files that are no regular
// files, a terminal of which the door is in the background, closed standard descriptors,
// absurd time allowances, a clock set forward, and a caller who hangs up behind a flood of
// keys. Each call ends promptly, with exit code 0 and every terminal's modes back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/door_process.h"
#include "e2e/terminal_modes.h"

namespace vellorim::e2e {
namespace {

using Clock = std::chrono::steady_clock;

const std::string kYellow = "\x1b[1;33;40m";
const std::string kCyan = "\x1b[1;36;40m";
const std::string kPrompt = kYellow + " Enter date in the form MM/DD or press [enter] to quit: " + kCyan;
const std::string kGoodbye = kYellow + " Returning to main menu.\r\n\r\n";
const std::string kLibFaketime = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

// Generous limits: a door that hangs fails the test here instead of stalling it.
constexpr milliseconds kQuick(1000);
constexpr milliseconds kWithPauses(7000);

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class BoardMachine : public ::testing::Test {
 protected:
  void SetUp() override {
    Config("");
    DropFile("COM1:", "60");
  }
  void Config(const std::string& extra) const {
    dir_.Write("MIRALCON.CFG", "BBSNAME=Test Board\r\nLOGFILE=door.log\r\n" + extra);
  }
  void DropFile(const std::string& port, const std::string& minutes) const {
    dir_.Write("DOOR.SYS", DoorSys({{1, port},
                                    {3, "8"},
                                    {5, "19200"},
                                    {10, "Anna Smith"},
                                    {15, "50"},
                                    {19, minutes},
                                    {20, "GR"},
                                    {21, "23"}}));
  }
  Launch OnPty(const Pty& line) const {
    return Launch{.directory = dir_.path, .env = {{"WCPORTID", "1"}, {"WCIRQID", "4"}, {"VELLORIM_COM1", line.name}}};
  }
  std::string Log() const { return Undated(FileText(dir_.path + "/door.log")); }
  // A FIFO whose writer stays silent: a read of it would wait for ever. Gives the writer.
  int SilentFifo(const std::string& name) const {
    std::string path = dir_.path + "/" + name;
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    return open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);  // no wait for a reader
  }
  DoorDirectory dir_;
};

// An entry file that is a silent FIFO is refused at once as error 75, its path in the log,
// whatever limits the call has; a hang-up in the failure pause then ends the call at once.
TEST_F(BoardMachine, AnEntryFileThatIsASilentFifoIsRefusedAtOnce) {
  struct Case {
    const char* what;
    const char* config;
    const char* minutes;
  };
  for (const Case& c : {Case{"no limit but the hang-up", "", "0"}, Case{"IDLE=3", "IDLE=3\r\n", "0"},
                        Case{"a one-minute limit", "", "1"}}) {
    SCOPED_TRACE(c.what);
    Config(c.config);
    DropFile("COM1:", c.minutes);
    std::remove((dir_.path + "/door.log").c_str());
    int writer = SilentFifo("MIRAL.JUL");
    Pty console;
    console.KeepReading();
    Pty line;
    termios console_found = console.NearModes();
    Door door(WithConsole(OnPty(line), console));
    ASSERT_TRUE(line.ReadUntil(kPrompt));
    line.Send("7/4\r");
    Clock::time_point asked = Clock::now();
    ASSERT_TRUE(line.ReadUntil("Searching files ... one moment ..."));
    for (Clock::time_point start = Clock::now();
         !Contains(Log(), "Error 75 on the file ") && SecondsSince(start) < 3;) {
      usleep(10000);
    }
    EXPECT_LT(SecondsSince(asked), 1.0);
    EXPECT_TRUE(Contains(Log(), "Error type: 75  has occurred.\n")) << Log();
    EXPECT_TRUE(Contains(Log(), "Error 75 on the file " + dir_.path + "/MIRAL.JUL\n")) << Log();
    line.HangUp();
    EXPECT_EQ(door.ExitWithin(kQuick), 0);
    ExpectSameModes(console.NearModes(), console_found);
    close(writer);
    std::remove((dir_.path + "/MIRAL.JUL").c_str());
  }
}

// A drop file that is no regular file (the terminal, a silent FIFO), or such a MIRALCON.CFG,
// is refused at start-up as error 75, named in the log, instead of holding the door before
// any line is open.
TEST_F(BoardMachine, ADropFileThatIsNoRegularFileIsRefusedAtStartUp) {
  int writer = SilentFifo("fifo.sys");
  for (const std::string& path : {std::string("/dev/tty"), dir_.path + "/fifo.sys"}) {
    SCOPED_TRACE(path);
    std::remove((dir_.path + "/door.log").c_str());
    Pty console;
    console.KeepReading();
    Launch launch = WithConsole(Launch{.directory = dir_.path}, console);
    launch.arguments = {path};
    Door door(launch);
    EXPECT_EQ(door.ExitWithin(kWithPauses), 0);
    EXPECT_TRUE(Contains(Log(), "Error 75 on the file " + path + "\n")) << Log();
  }
  close(writer);
  // MIRALCON.CFG the same, told on standard error before any log file is known.
  std::remove((dir_.path + "/MIRALCON.CFG").c_str());
  writer = SilentFifo("MIRALCON.CFG");
  int log[2];
  ASSERT_EQ(pipe2(log, O_CLOEXEC), 0);
  Pty console;
  console.KeepReading();
  Launch launch = WithConsole(Launch{.directory = dir_.path}, console);
  launch.stderr_fd = log[1];
  Door door(launch);
  close(log[1]);
  EXPECT_EQ(door.ExitWithin(kWithPauses), 0);
  std::string logged = ReadToEnd(log[0]);
  close(log[0]);
  close(writer);
  EXPECT_TRUE(Contains(logged, "Error 75 on the file " + dir_.path + "/MIRALCON.CFG\n")) << logged;
}

// Started with & from a job-control shell, the door is in a background process group of its
// controlling terminal: that terminal is no console for this call (logged), its modes stay
// untouched, and the caller on the line is served all the same.
TEST_F(BoardMachine, InABackgroundProcessGroupOfItsTerminalTheDoorServesTheCallerWithoutAConsole) {
  Pty terminal;
  terminal.KeepReading();
  Pty line;
  termios terminal_found = terminal.NearModes();
  std::string door_binary = DoorBinary();
  std::vector<std::string> environment = {"WCPORTID=1", "WCIRQID=4", "VELLORIM_COM1=" + line.name, "TERM=xterm",
                                          "PATH=/usr/bin:/bin"};
  std::vector<char*> envp;
  for (std::string& setting : environment) envp.push_back(setting.data());
  envp.push_back(nullptr);
  char* argv[] = {door_binary.data(), nullptr};
  // A session whose leader has the terminal as its controlling terminal and stays in the
  // foreground; the door runs in a group of its own, as a shell's background job does.
  pid_t session = fork();
  if (session == 0) {
    setsid();
    int tty = open(terminal.name.c_str(), O_RDWR);  // becomes the controlling terminal
    pid_t door = fork();
    if (door == 0) {
      setpgid(0, 0);
      for (int fd : {0, 1, 2}) dup2(tty, fd);
      if (chdir(dir_.path.c_str()) != 0) _exit(126);
      execve(argv[0], argv, envp.data());
      _exit(127);
    }
    int status = 0;
    waitpid(door, &status, 0);
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128);
  }
  // The session and the door's group go however the test ends (a stopped door stays).
  struct Reaper {
    pid_t session;
    pid_t door = 0;
    ~Reaper() {
      if (door > 0) kill(-door, SIGKILL);
      kill(session, SIGKILL);
      waitpid(session, nullptr, 0);
    }
  } reaper{session};
  // The door's group is its process id: the session leader's one child.
  for (Clock::time_point start = Clock::now(); reaper.door <= 0 && SecondsSince(start) < 3; usleep(1000)) {
    std::ifstream children("/proc/" + std::to_string(session) + "/task/" + std::to_string(session) + "/children");
    children >> reaper.door;
  }
  ASSERT_TRUE(line.ReadUntil(kPrompt, milliseconds(5000)));
  line.Send("\r");
  ASSERT_TRUE(line.ReadUntil(kGoodbye));
  line.HangUp();
  int ended = static_cast<int>(syscall(SYS_pidfd_open, session, 0));
  pollfd exit_event{ended, POLLIN, 0};
  poll(&exit_event, 1, static_cast<int>(kWithPauses.count()));
  close(ended);
  siginfo_t ending{};
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(session), &ending, WEXITED | WNOHANG | WNOWAIT), 0);
  ASSERT_EQ(ending.si_pid, session) << "the door did not end: " << Log();
  EXPECT_EQ(ending.si_code, CLD_EXITED);
  EXPECT_EQ(ending.si_status, 0);
  ExpectSameModes(terminal.NearModes(), terminal_found);
  EXPECT_TRUE(Contains(Log(), "The door runs in the background of its terminal: no console for this call.\n")) << Log();
  EXPECT_TRUE(Contains(Log(), "Call of Anna Smith ended: caller left.\n")) << Log();
}

// With standard input closed there is no keyboard: a local call ends at once, and a FOSSIL
// call, whose line is standard input and output, is the port failure.
TEST_F(BoardMachine, AClosedStandardInputIsNoKeyboardAndNoLine) {
  struct Case {
    const char* what;
    const char* port;
    const char* config;
    const char* logged;
  };
  for (const Case& c : {Case{"local", "COM0:", "", "Call of Anna Smith ended: caller left.\n"},
                        Case{"FOSSIL", "COM1:", "FOSSIL=YES\r\n", " Unable to initialize FOSSIL port.\n"}}) {
    SCOPED_TRACE(c.what);
    Config(c.config);
    DropFile(c.port, "60");
    std::remove((dir_.path + "/door.log").c_str());
    Door door(Launch{.directory = dir_.path,
                     .env = {{"WCPORTID", "1"}, {"WCIRQID", "4"}},
                     .prefix = {"sh", "-c", "exec \"$0\" \"$@\" 0<&-"}});
    EXPECT_EQ(door.ExitWithin(kQuick), 0);
    EXPECT_TRUE(Contains(Log(), c.logged)) << Log();
  }
}

// Minutes left beyond what any clock needs, in DOOR.SYS and DORINFO1.DEF, are a long limit:
// the caller is served and leaves as usual (the sanitizers' build checks the arithmetic).
TEST_F(BoardMachine, AHugeAllowanceIsALongLimit) {
  for (const char* minutes : {"2147483648", "1000000000000"}) {
    for (bool dorinfo : {false, true}) {
      SCOPED_TRACE(std::string(minutes) + (dorinfo ? " in DORINFO1.DEF" : " in DOOR.SYS"));
      std::remove((dir_.path + "/door.log").c_str());
      DropFile("COM1:", minutes);
      dir_.Write("DORINFO1.DEF", std::string("Test Board\r\nSam\r\nSysop\r\nCOM1\r\n19200 BAUD,N,8,1\r\n0\r\n") +
                                     "Anna\r\nSmith\r\nSomewhere\r\n1\r\n50\r\n" + minutes + "\r\n-1\r\n");
      Pty line;
      Launch launch = OnPty(line);
      if (dorinfo) launch.arguments = {"DORINFO1.DEF"};
      Door door(launch);
      ASSERT_TRUE(line.ReadUntil(kPrompt));
      line.Send("\r");
      ASSERT_TRUE(line.ReadUntil(kGoodbye));
      EXPECT_FALSE(Contains(line.Received(), "your time has expired"));
      line.HangUp();
      EXPECT_EQ(door.ExitWithin(kQuick), 0);
      EXPECT_TRUE(Contains(Log(), "Call of Anna Smith ended: caller left.\n")) << Log();
    }
  }
}

// The wall clock set forward past the caller's limit while the door waits at the prompt: the
// call ends for the time limit within a second of the change.
TEST_F(BoardMachine, AClockSetForwardPastTheLimitEndsTheCallWithinASecond) {
  if (access(kLibFaketime.c_str(), R_OK) != 0) GTEST_SKIP() << "faketime is not installed";
  const std::string clock_file = dir_.path + "/clock";
  dir_.Write("clock", "+0\n");
  Pty line;
  Launch launch = OnPty(line);
  launch.env.insert(launch.env.end(), {{"LD_PRELOAD", kLibFaketime},
                                       {"FAKETIME_TIMESTAMP_FILE", clock_file},
                                       {"FAKETIME_NO_CACHE", "1"},
                                       {"FAKETIME_DONT_FAKE_MONOTONIC", "1"}});
  Door door(launch);
  ASSERT_TRUE(line.ReadUntil(kPrompt));
  dir_.Write("clock", "+2h\n");  // the caller had 60 minutes
  Clock::time_point moved = Clock::now();
  ASSERT_TRUE(line.ReadUntil(" Sorry, Anna - your time has expired for this call.\r\n", milliseconds(5000)));
  EXPECT_LT(SecondsSince(moved), 1.5);
  line.HangUp();
  EXPECT_EQ(door.ExitWithin(kQuick), 0);
}

// On a TCP line the caller types a megabyte of keys into the goodbye pause and hangs up: the
// pause drops the keys as they come, so the close behind them is seen at once.
TEST_F(BoardMachine, AHangUpBehindAMegabyteOfKeysEndsTheGoodbyePauseAtOnce) {
  SocketLine line(SocketLine::Family::Tcp);
  Door door(OnDoor32Handle(dir_, line.door));
  ASSERT_TRUE(line.ReadUntil(" Enter date in the form MM/DD or press [enter] to quit: "));
  line.Send("\r");
  ASSERT_TRUE(line.ReadUntil(" Returning to main menu.\r\n\r\n"));
  Clock::time_point pause = Clock::now();
  fcntl(line.caller, F_SETFL, fcntl(line.caller, F_GETFL) | O_NONBLOCK);
  const std::string keys(64 * 1024, 'x');
  size_t sent = 0;
  while (sent < (1u << 20) && SecondsSince(pause) < 3) {
    ssize_t n = send(line.caller, keys.data(), keys.size(), MSG_NOSIGNAL);
    if (n > 0) sent += static_cast<size_t>(n);
    pollfd room{line.caller, POLLOUT, 0};
    if (n < 0) poll(&room, 1, 100);
  }
  Clock::time_point hung_up = Clock::now();
  shutdown(line.caller, SHUT_WR);  // the FIN goes behind the keys
  EXPECT_EQ(door.ExitWithin(milliseconds(3000)), 0);
  EXPECT_GE(sent, 1u << 20);
  EXPECT_LT(SecondsSince(hung_up), 0.5);
  EXPECT_LT(SecondsSince(pause), 1.5);  // far from the two seconds of the pause
}

}  // namespace
}  // namespace vellorim::e2e
