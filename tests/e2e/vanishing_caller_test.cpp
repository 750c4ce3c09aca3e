// The real door with callers who go silent or vanish, and with outputs nobody reads: the
// idle limit, the authorised time running out at a prompt, keepalive on a TCP line, a full
// standard error, a pipe line whose output is stalled, a hang-up in the goodbye pause, and
// lines that are neither terminals nor connected stream sockets.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "e2e/door_process.h"

namespace vellorim::e2e {
namespace {

const std::string kPrompt = " Enter date in the form MM/DD or press [enter] to quit: ";
const std::string kPaging = " [C]ontinue, [S]top, [N]onstop: ";
const std::string kGoodbye = " Returning to main menu.\r\n\r\n";
constexpr milliseconds kWithin(1000);
constexpr milliseconds kWithGoodbyePause(3500);

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Fills a pipe through an opening of its own, so the end the door gets stays blocking.
void FillPipe(int write_end) {
  int filler = open(("/proc/self/fd/" + std::to_string(write_end)).c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(filler, 0);
  std::string block(65536, 'x');
  while (write(filler, block.data(), block.size()) > 0) {
  }
  while (write(filler, "x", 1) == 1) {
  }
  close(filler);
}

class VanishingCaller : public ::testing::Test {
 protected:
  void SetUp() override {
    Config("");
    DropFile("COM1:", "23", "60");
    dir_.Write("MIRAL.JUL",
               "B07041872 Calvin Coolidge\r\nD07041826 Thomas Jefferson\r\n"
               "S07041776 Declaration of Independence\r\nR07000000 Pay the phone bill\r\n");
  }
  void Config(const std::string& extra) const {
    dir_.Write("MIRALCON.CFG", "BBSNAME=Test Board\r\nLOGFILE=door.log\r\n" + extra);
  }
  void DropFile(const std::string& port, const std::string& page_length, const std::string& minutes) const {
    dir_.Write("DOOR.SYS", DoorSys({{1, port},
                                    {3, "8"},
                                    {4, "3"},
                                    {5, "19200"},
                                    {10, "Anna Smith"},
                                    {15, "50"},
                                    {19, minutes},
                                    {20, "GR"},
                                    {21, page_length}}));
  }
  Launch OnPty(const Pty& line) const {
    return Launch{.directory = dir_.path, .env = {{"WCPORTID", "1"}, {"WCIRQID", "4"}, {"VELLORIM_COM1", line.name}}};
  }
  std::string Log() const {
    std::ifstream in(dir_.path + "/door.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  DoorDirectory dir_;
};

// IDLE=3: a silent caller at the date prompt and at the paging prompt is warned halfway,
// told why, and sent back with the goodbye after about 3 seconds (and the goodbye pause).
TEST_F(VanishingCaller, ASilentCallerIsLetGoAfterTheIdleLimit) {
  Config("IDLE=3\r\n");
  for (const char* where : {"date prompt", "paging prompt"}) {
    SCOPED_TRACE(where);
    bool paging = std::string(where) == "paging prompt";
    DropFile("COM1:", paging ? "5" : "23", "60");
    Pty line;
    Door door(OnPty(line));
    ASSERT_TRUE(line.ReadUntil(kPrompt));
    if (paging) {
      line.Send("7/4\r");
      ASSERT_TRUE(line.ReadUntil(kPaging));
    }
    Clock::time_point silent = Clock::now();
    ASSERT_TRUE(line.ReadUntil(" Are you still there? Press a key within 2 seconds, or the call ends.\r\n"));
    ASSERT_TRUE(
        line.ReadUntil(" Sorry, Anna - no key was pressed for 3 seconds, so the call ends.\r\n", milliseconds(3000)));
    ASSERT_TRUE(line.ReadUntil(kGoodbye));
    EXPECT_NEAR(SecondsSince(silent), 3.0, 0.8);
    EXPECT_EQ(door.ExitWithin(kWithGoodbyePause), 0);
    EXPECT_TRUE(Contains(Log(), "Vellorim node 3: Call of Anna Smith ended: idle.\n")) << Log();
  }
}

TEST_F(VanishingCaller, AKeyEverySecondKeepsTheCallGoing) {
  Config("IDLE=3\r\n");
  Pty line;
  Door door(OnPty(line));
  ASSERT_TRUE(line.ReadUntil(kPrompt));
  for (int second = 0; second < 6; ++second) {
    usleep(1000000);
    line.Send(second % 2 == 0 ? "1" : "\b");
  }
  line.Send("\r");
  EXPECT_EQ(door.ExitWithin(kWithGoodbyePause), 0);
  EXPECT_FALSE(Contains(line.Received(), "Are you still there?"));
  EXPECT_TRUE(Contains(Log(), "ended: caller left.\n")) << Log();
}

// One minute left, the clock at 12:00:58: silent at the prompt, the caller gets the
// time-expired exit as the clock turns to 12:01, with a page length and without.
TEST_F(VanishingCaller, TheTimeRunsOutAtThePromptAsTheMinuteTurns) {
  for (const char* page_length : {"23", "0"}) {
    SCOPED_TRACE(page_length);
    DropFile("COM1:", page_length, "1");
    Pty line;
    Launch launch = OnPty(line);
    launch.prefix = {"faketime", "-f", "@2024-07-01 12:00:58"};
    Door door(launch);
    ASSERT_TRUE(line.ReadUntil(kPrompt));
    Clock::time_point shown = Clock::now();
    ASSERT_TRUE(line.ReadUntil(" Sorry, Anna - your time has expired for this call.\r\n", milliseconds(4000)));
    EXPECT_LT(SecondsSince(shown), 3.0);
    ASSERT_TRUE(line.ReadUntil(kGoodbye));
    EXPECT_EQ(door.ExitWithin(kWithGoodbyePause), 0);
    std::istringstream lines(Log());
    std::string ended;
    for (std::string line; std::getline(lines, line);) {
      if (line.ends_with("] Vellorim node 3: Call of Anna Smith ended: time expired.")) ended = line;
    }
    EXPECT_TRUE(ended.starts_with("2024-07-01 12:01:0") && ended.size() > 18 && ended[18] >= '0' && ended[18] <= '2')
        << Log();
  }
}

// The board's socket, as DOOR32.SYS passes it down: keepalive is set on it, as ss -o shows.
TEST_F(VanishingCaller, ATcpLineIsProbedByKeepalive) {
  SocketLine line(SocketLine::Family::Tcp);
  Door door(OnDoor32Handle(dir_, line.door));
  ASSERT_TRUE(line.ReadUntil(kPrompt));
  auto option = [&](int level, int name) {
    int value = -1;
    socklen_t length = sizeof value;
    EXPECT_EQ(getsockopt(line.door, level, name, &value, &length), 0);
    return value;
  };
  EXPECT_EQ(option(SOL_SOCKET, SO_KEEPALIVE), 1);
  EXPECT_EQ(option(IPPROTO_TCP, TCP_KEEPIDLE), 60);
  EXPECT_EQ(option(IPPROTO_TCP, TCP_KEEPINTVL), 10);
  EXPECT_EQ(option(IPPROTO_TCP, TCP_KEEPCNT), 6);
  EXPECT_EQ(option(IPPROTO_TCP, TCP_USER_TIMEOUT), 120000);
  line.Send("\r");
  EXPECT_EQ(door.ExitWithin(kWithGoodbyePause), 0);
  EXPECT_TRUE(Contains(Log(), "Vellorim node 3: Call of Anna Smith started (DOOR32.SYS, CP437) from 127.0.0.1:"))
      << Log();
}

// Standard error a full pipe nobody reads: the prompt still comes, and a hang-up or SIGTERM
// ends the call at once, logged as what it was; the lines standard error could not take are
// counted in the log file.
TEST_F(VanishingCaller, AFullStandardErrorHoldsNothingUp) {
  for (bool terminate : {false, true}) {
    SCOPED_TRACE(terminate ? "SIGTERM" : "hang-up");
    int errors[2];
    ASSERT_EQ(pipe2(errors, O_CLOEXEC), 0);
    FillPipe(errors[1]);
    Pty line;
    Launch launch = OnPty(line);
    launch.stderr_fd = errors[1];
    Door door(launch);
    ASSERT_TRUE(line.ReadUntil(kPrompt));
    if (terminate) {
      door.Signal(SIGTERM);
    } else {
      line.HangUp();
    }
    EXPECT_EQ(door.ExitWithin(kWithin), 0);
    close(errors[0]);
    close(errors[1]);
    EXPECT_TRUE(Contains(Log(), " lines of the log could not be written to standard error and were dropped.\n"))
        << Log();
    // A SIGTERM is the board or the system stopping the door, not a caller who hung up.
    EXPECT_TRUE(Contains(Log(), terminate ? "Shut down (SIGTERM) ... returning to main menu.\n"
                                          : "Carrier lost ... returning to main menu.\n"))
        << Log();
    EXPECT_TRUE(Contains(
        Log(), terminate ? "Call of Anna Smith ended: shutdown.\n" : "Call of Anna Smith ended: carrier lost.\n"))
        << Log();
  }
}

// FOSSIL=YES on two pipes: the board stops reading the door's output, then closes the key
// pipe; the door, waiting to send, notices at once.
TEST_F(VanishingCaller, APipeLineWithStalledOutputEndsWhenTheKeyPipeCloses) {
  Config("FOSSIL=YES\r\n");
  int keys[2], screen[2];
  ASSERT_EQ(pipe2(keys, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(screen, O_CLOEXEC), 0);
  FillPipe(screen[1]);
  Door door(Launch{.directory = dir_.path,
                   .env = {{"WCPORTID", "1"}, {"WCIRQID", "0"}},
                   .stdin_fd = keys[0],
                   .stdout_fd = screen[1]});
  close(keys[0]);
  close(screen[1]);
  ASSERT_TRUE(door.WaitingWithin(kGetsThere)) << "the door never got stuck at its first output";
  EXPECT_EQ(door.ExitWithin(milliseconds(0)), std::nullopt);
  close(keys[1]);
  EXPECT_EQ(door.ExitWithin(kWithin), 0);
  close(screen[0]);
  EXPECT_TRUE(Contains(Log(), "ended: carrier lost.\n")) << Log();
}

// The caller sends XOFF and never XON: once the output has been held back for the idle limit
// the caller counts as gone, on the line as at a prompt.
TEST_F(VanishingCaller, OutputHeldBackForTheIdleLimitEndsTheCall) {
  Config("CTSCHECK=NO\r\nIDLE=2\r\n");  // XON/XOFF
  DropFile("COM1:", "0", "60");
  std::string month;
  for (int year = 1800; year < 2000; ++year)
    month += "S0704" + std::to_string(year) + " " + std::string(300, 'y') + "\r\n";
  dir_.Write("MIRAL.JUL", month);
  Pty line;
  Door door(OnPty(line));
  ASSERT_TRUE(line.ReadUntil(kPrompt));
  line.Send("\x13");
  line.Send("7/4\r");
  Clock::time_point held = Clock::now();
  EXPECT_EQ(door.ExitWithin(milliseconds(5000)), 0);
  EXPECT_GT(SecondsSince(held), 1.5);
  EXPECT_LT(SecondsSince(held), 4.0);
  EXPECT_TRUE(Contains(Log(), "ended: carrier lost.\n")) << Log();
}

// The caller quits, then hangs up during the goodbye pause: the call still ended as a quit.
TEST_F(VanishingCaller, AHangUpInTheGoodbyePauseKeepsTheQuit) {
  Pty line;
  Door door(OnPty(line));
  ASSERT_TRUE(line.ReadUntil(kPrompt));
  line.Send("\r");
  ASSERT_TRUE(line.ReadUntil(kGoodbye));
  line.HangUp();
  EXPECT_EQ(door.ExitWithin(kWithin), 0);
  std::string log = Log();
  EXPECT_TRUE(Contains(log, "Call of Anna Smith ended: caller left.\n")) << log;
  EXPECT_FALSE(Contains(log, "Carrier lost")) << log;
}

// A DOOR32.SYS handle, or a VELLORIM_COM1 path, that is neither a terminal nor a connected
// stream socket: a port error at once, and the log names the line.
TEST_F(VanishingCaller, ALineThatIsNoTerminalNorConnectedSocketIsAPortError) {
  struct Case {
    const char* what;
    std::function<int()> open_handle;  // for DOOR32.SYS; nothing for a path
    const char* path;
    int error;
  };
  std::string fifo = dir_.path + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  dir_.Write("plain", "text");
  const Case cases[] = {
      {"regular file", [&] { return open((dir_.path + "/plain").c_str(), O_RDWR); }, nullptr, 25},
      {"directory", [&] { return open(dir_.path.c_str(), O_RDONLY | O_DIRECTORY); }, nullptr, 25},
      {"pipe",
       [] {
         int ends[2];
         return pipe2(ends, O_CLOEXEC) == 0 ? ends[0] : -1;
       },
       nullptr, 25},
      {"listening socket",
       [] {
         int s = socket(AF_INET, SOCK_STREAM, 0);
         sockaddr_in address{};
         address.sin_family = AF_INET;
         address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
         bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
         listen(s, 1);
         return s;
       },
       nullptr, 107},
      {"UDP socket", [] { return socket(AF_INET, SOCK_DGRAM, 0); }, nullptr, 107},
      {"FIFO", nullptr, "fifo", 25},
      {"/dev/zero", nullptr, "/dev/zero", 25},
      {"/dev/full", nullptr, "/dev/full", 25},
      {"/dev/ptmx", nullptr, "/dev/ptmx", 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove((dir_.path + "/door.log").c_str());
    Launch launch{.directory = dir_.path};
    std::string named;
    int handle = -1;
    if (c.open_handle) {
      handle = c.open_handle();
      ASSERT_GE(handle, 0);
      dir_.Write("DOOR32.SYS", "2\r\n" + std::to_string(handle) +
                                   "\r\n38400\r\nMystic 1.12\r\n12\r\nAnna Smith\r\nanna\r\n50\r\n60\r\n1\r\n3\r\n");
      launch.inherited = {handle};
      launch.arguments = {"DOOR32.SYS"};
      named = "descriptor " + std::to_string(handle);
    } else {
      named = c.path[0] == '/' ? c.path : fifo;
      launch.env = {{"WCPORTID", "1"}, {"WCIRQID", "4"}, {"VELLORIM_COM1", named}};
    }
    Door door(launch);
    EXPECT_EQ(door.ExitWithin(kWithin), 0);
    if (handle >= 0) close(handle);
    std::string log = Log();
    EXPECT_TRUE(Contains(log, "Error on port 1 at  " + std::to_string(c.error) + "\n")) << log;
    EXPECT_TRUE(Contains(log, named + " is neither a terminal nor a connected stream socket\n")) << log;
  }
}

}  // namespace
}  // namespace vellorim::e2e
