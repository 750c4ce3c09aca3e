#include "linux/serial_kit.h"
#include "linux/line_speed.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "support/process_state.h"
#include "support/pseudo_terminal.h"

namespace vellorim {
namespace {

// Line settings from the numbers the door passes.
LineSettings Settings(int16_t data_bits, int16_t parity, int16_t stop_bits, int32_t speed, int16_t flow_control,
                      int16_t fossil) {
  return {data_bits,  static_cast<LineParity>(parity), stop_bits, speed, static_cast<LineFlowControl>(flow_control),
          fossil != 0};
}

// A pseudo-terminal as the caller's line: the test holds the caller's side (the master)
// and keeps the line's side open to look at its modes.
class KitOnPseudoTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty_.near.Valid());
    setenv("VELLORIM_COM1", pty_.name.c_str(), 1);
  }
  void TearDown() override {
    kit_.Close();
    unsetenv("VELLORIM_COM1");
  }

  int Open(int16_t data_bits = 8, int16_t parity = 0, int16_t stop_bits = 0, int32_t speed = 19200,
           int16_t flow_control = 0, int16_t fossil = 0) {
    irq_ = 4;
    return kit_.Open(1, irq_, Settings(data_bits, parity, stop_bits, speed, flow_control, fossil));
  }
  termios LineModes() {
    termios modes{};
    EXPECT_EQ(tcgetattr(pty_.near.Get(), &modes), 0);
    return modes;
  }
  // What the caller's side receives within a short time.
  std::string CallerReceives() {
    std::string bytes;
    pollfd input{pty_.far.Get(), POLLIN, 0};
    while (poll(&input, 1, 100) > 0 && (input.revents & POLLIN)) {
      char buffer[256];
      ssize_t n = read(pty_.far.Get(), buffer, sizeof buffer);
      if (n <= 0) break;
      bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
  }
  // Every byte the kit has received once the caller's bytes have arrived.
  std::string KitReceives(size_t expected) {
    std::string bytes;
    while (bytes.size() < expected) {
      pollfd input{kit_.Watch().fd, POLLIN, 0};
      if (!kit_.DataReady() && poll(&input, 1, 1000) <= 0) break;
      while (kit_.DataReady()) bytes.push_back(static_cast<char>(kit_.ReadByte()));
    }
    return bytes;
  }

  LinuxSerialKit kit_;
  testing::PseudoTerminal pty_;
  int16_t irq_ = 0;
};

TEST_F(KitOnPseudoTerminal, PassesEveryByteUnchangedBothWays) {
  ASSERT_EQ(Open(), 0);
  const std::string from_caller = "ab\rc\n\x03\x1a\x7f\x11\x13\xff";
  ASSERT_EQ(write(pty_.far.Get(), from_caller.data(), from_caller.size()), static_cast<ssize_t>(from_caller.size()));
  EXPECT_EQ(KitReceives(from_caller.size()), from_caller);

  ASSERT_TRUE(kit_.SendText("x\r\ny\n\t\x1b[0m"));
  kit_.Flush();
  EXPECT_EQ(CallerReceives(), "x\r\ny\n\t\x1b[0m");  // no echo of the caller's bytes, no CR added
}

TEST_F(KitOnPseudoTerminal, HoldsOutputUntilFlushed) {
  ASSERT_EQ(Open(), 0);
  ASSERT_TRUE(kit_.SendText("hello"));
  EXPECT_EQ(CallerReceives(), "");
  kit_.Flush();
  EXPECT_EQ(CallerReceives(), "hello");
}

// A pseudo-terminal keeps 8 data bits without parity whatever it is told; the rest of the
// modes show, and Close puts back every one of them.
TEST_F(KitOnPseudoTerminal, SetsTheLineRawAndPutsItBackOnClose) {
  termios found = LineModes();
  for (int16_t fossil : {0, 1}) {
    SCOPED_TRACE(fossil ? "FOSSIL" : "UART");
    ASSERT_EQ(Open(7, 2, 0, fossil ? 0 : 2400, 1, fossil), 0);
    termios modes = LineModes();
    EXPECT_EQ(modes.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(modes.c_iflag & (ICRNL | IXON | IXOFF), tcflag_t{IXON | IXOFF});
    EXPECT_EQ(modes.c_oflag & OPOST, 0u);
    EXPECT_EQ(cfgetospeed(&modes), fossil ? cfgetospeed(&found) : B2400);
    kit_.Close();
    termios after = LineModes();
    EXPECT_EQ(after.c_iflag, found.c_iflag);
    EXPECT_EQ(after.c_oflag, found.c_oflag);
    EXPECT_EQ(after.c_lflag, found.c_lflag);
    EXPECT_EQ(after.c_cflag, found.c_cflag);
    EXPECT_EQ(0, memcmp(after.c_cc, found.c_cc, NCCS));
  }
}

// Rates without a Bxxx constant reach the line through termios2; Close puts the old back.
TEST_F(KitOnPseudoTerminal, SetsARateWithoutAConstant) {
  int32_t found = LineSpeed(pty_.near.Get());
  for (int32_t speed : {7200, 14400, 28800, 76800}) {
    SCOPED_TRACE(speed);
    ASSERT_EQ(Open(8, 0, 0, speed), 0);
    EXPECT_EQ(LineSpeed(pty_.near.Get()), speed);
    kit_.Close();
    EXPECT_EQ(LineSpeed(pty_.near.Get()), found);
  }
}

TEST_F(KitOnPseudoTerminal, AnswersAFossilRequestAndNamesItsLine) {
  ASSERT_EQ(Open(8, 0, 0, 0, 2, 1), 0);
  EXPECT_EQ(irq_, kFossilReady);
  EXPECT_EQ(kit_.IdentText(), "Vellorim serial kit for Linux 1.0 on " + pty_.name);
  EXPECT_TRUE(kit_.CarrierDetected());
}

TEST_F(KitOnPseudoTerminal, LosesTheCarrierWhenTheCallerHangsUp) {
  ASSERT_EQ(Open(), 0);
  pty_.far.Reset();
  EXPECT_FALSE(kit_.DataReady());
  EXPECT_FALSE(kit_.CarrierDetected());
  EXPECT_FALSE(kit_.SendText("anyone there?"));
  EXPECT_FALSE(kit_.WriteByte('x'));
  EXPECT_TRUE(kit_.Watch().gone);  // a wait ends at once
}

// Sending looks at the line too: a door that is not reading sees the hang-up on its next
// send, so a single byte written to a gone line reports the loss.
TEST_F(KitOnPseudoTerminal, SendingSeesAHangUpWithoutAnyRead) {
  ASSERT_EQ(Open(), 0);
  pty_.far.Reset();
  EXPECT_FALSE(kit_.WriteByte('x'));
  EXPECT_FALSE(kit_.CarrierDetected());
}

// The caller stops reading and leaves: the door, held in the middle of a flush by a full
// line, sees the hang-up and stops waiting.
TEST_F(KitOnPseudoTerminal, AFlushHeldByAFullLineEndsWhenTheCallerHangsUp) {
  ASSERT_EQ(Open(), 0);
  const std::string flushing = "/proc/self/task/" + std::to_string(gettid());
  std::thread hang_up([this, &flushing] {
    EXPECT_TRUE(testing::WaitUntilWaitingInPoll(flushing, std::chrono::seconds(10))) << "the flush never waited";
    pty_.far.Reset();
  });
  kit_.SendText(std::string(1 << 20, 'x'));  // far more than the line holds
  kit_.Flush();
  hang_up.join();
  EXPECT_FALSE(kit_.CarrierDetected());
}

// A socket whose far end no longer reads: nothing shows on poll, the write fails.
// On a socket pair, which turns telnet with the caller's first command, a last 0xFF may
// begin one. Once nothing has followed it for a key's quiet time it is the caller's key (ÿ);
// the line's watch tells a wait when that is, so that a prompt never waits for a byte that
// never comes. An IAC that a command follows in time is a command.
TEST(LinuxSerialKit, ALoneFfThatNothingFollowsIsAKey) {
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  LinuxSerialKit kit;
  LineSettings settings = Settings(8, 0, 0, 0, 0, 0);
  settings.handed_over_fd = ends[0];
  int16_t irq = 0;
  ASSERT_EQ(kit.Open(1, irq, settings), 0);
  ASSERT_EQ(write(ends[1], "a\xFF", 2), 2);
  kit.WaitEnded(false);
  ASSERT_TRUE(kit.DataReady());
  EXPECT_EQ(kit.ReadByte(), 'a');
  EXPECT_FALSE(kit.DataReady());
  LineWatch watch = kit.Watch();
  EXPECT_GE(watch.held_ms, 0);
  EXPECT_LE(watch.held_ms, 100);
  auto started = std::chrono::steady_clock::now();
  while (!kit.DataReady() && std::chrono::steady_clock::now() - started < std::chrono::seconds(5)) {
    poll(nullptr, 0, std::max(1, kit.Watch().held_ms));
  }
  ASSERT_TRUE(kit.DataReady());
  EXPECT_EQ(kit.ReadByte(), 0xFF);
  EXPECT_EQ(kit.Watch().held_ms, -1);
  // IAC, then DO ECHO in the next read: a telnet command, no key. (Each write wakes a wait
  // of the host's, which tells the kit so.)
  ASSERT_EQ(write(ends[1], "\xFF", 1), 1);
  kit.WaitEnded(false);
  EXPECT_FALSE(kit.DataReady());
  ASSERT_EQ(write(ends[1],
                  "\xFD\x01"
                  "b",
                  3),
            3);
  kit.WaitEnded(false);
  ASSERT_TRUE(kit.DataReady());
  EXPECT_EQ(kit.ReadByte(), 'b');
  kit.Close();
  for (int fd : ends) close(fd);
}

TEST(LinuxSerialKit, LosesTheCarrierOnAWriteToALineThatTakesNoMore) {
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  int saved_in = dup(STDIN_FILENO), saved_out = dup(STDOUT_FILENO);
  dup2(ends[0], STDIN_FILENO);
  dup2(ends[0], STDOUT_FILENO);
  LinuxSerialKit kit;
  int16_t irq = 0;
  ASSERT_EQ(kit.Open(1, irq, Settings(8, 0, 0, 0, 0, 1)), 0);  // a FOSSIL request serves standard input/output
  ASSERT_EQ(shutdown(ends[1], SHUT_RD), 0);
  EXPECT_TRUE(kit.SendText("still buffered"));
  sighandler_t previous = signal(SIGPIPE, SIG_IGN);  // as the door has it
  kit.Flush();
  signal(SIGPIPE, previous);
  EXPECT_FALSE(kit.CarrierDetected());
  kit.Close();
  dup2(saved_in, STDIN_FILENO);
  dup2(saved_out, STDOUT_FILENO);
  for (int fd : {saved_in, saved_out, ends[0], ends[1]}) close(fd);
}

TEST(LinuxSerialKit, ALineThatCannotBeOpened) {
  setenv("VELLORIM_COM2", "/nonexistent/line", 1);
  LinuxSerialKit kit;
  int16_t irq = 3;
  EXPECT_EQ(kit.Open(2, irq, Settings(8, 0, 0, 9600, 0, 0)), ENOENT);  // a UART port reports the error
  EXPECT_EQ(kit.Open(2, irq, Settings(8, 0, 0, 0, 2, 1)), 0);          // a FOSSIL just does not answer
  EXPECT_EQ(irq, 3);
  EXPECT_EQ(kit.Open(0x2C0, irq, Settings(8, 0, 0, 9600, 0, 0)), ENODEV);  // no port at that address
  unsetenv("VELLORIM_COM2");
}

TEST(LinuxSerialKit, PortZeroOpensNothing) {
  LinuxSerialKit kit;
  int16_t irq = kFossilReady - 1;
  EXPECT_EQ(kit.Open(0, irq, Settings(8, 0, 0, 0, 0, 1)), 0);
  EXPECT_EQ(irq, kFossilReady - 1);
  kit.FlushInput();
  EXPECT_EQ(kit.IdentText(), "Vellorim serial kit for Linux 1.0, no line open");
  EXPECT_TRUE(kit.LineDescriptors().empty());
}

}  // namespace
}  // namespace vellorim
