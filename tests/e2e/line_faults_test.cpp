// The door under faults as a board runs it: the caller hanging up at any point of a call
// on a pseudo-terminal and on a socket, with output held by XOFF or by a caller who stopped
// reading; every ending signal at the prompt, in a pause and in the middle of a display;
// a signal sent the instant the process starts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "e2e/door_process.h"
#include "e2e/terminal_modes.h"

namespace vellorim::e2e {
namespace {

const std::string kDatePrompt = " Enter date in the form MM/DD or press [enter] to quit: ";
const std::string kPaging = " [C]ontinue, [S]top, [N]onstop: ";
const std::string kGoodbye = " Returning to main menu.\r\n\r\n\x1b[0m";  // a colour call
constexpr char kXoff = 0x13;

// Generous: a door that misses the hang-up or the signal waits a whole pause or for ever.
constexpr milliseconds kEndsAtOnce(1000);
constexpr milliseconds kCallLimit(5000);

// The caller's end of the line, a pseudo-terminal or a socket.
struct CallerEnd {
  std::function<void(std::string_view)> send;
  std::function<void(milliseconds)> read_for;  // reads what arrives within the time
  std::function<const std::string&()> received;
  std::function<void()> hang_up;
  std::function<bool()> taken;  // the door has read everything sent to it
};

CallerEnd On(Pty& line) {
  auto copy = std::make_shared<std::string>();
  return {[&line](std::string_view bytes) { line.Send(bytes); },
          [&line](milliseconds limit) { line.ReadUntil("\x01 never sent", limit); },
          [&line, copy]() -> const std::string& { return *copy = line.Received(); }, [&line] { line.HangUp(); },
          [&line] { return TakenWithin(line.far.Get(), line.near.Get(), kGetsThere); }};
}

CallerEnd On(SocketLine& line) {
  return {[&line](std::string_view bytes) { line.Send(bytes); },
          [&line](milliseconds limit) { line.ReadUntil("\x01 never sent", limit); },
          [&line]() -> const std::string& { return line.received; },
          [&line] {
            close(line.caller);
            line.caller = -1;
          },
          [&line] { return TakenWithin(line.caller, line.door, kGetsThere); }};
}

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Plays the caller of a whole call, 7/4 with its paging prompts answered and then an empty
// entry, and hangs up once it has received at least hang_up_after bytes. Gives the bytes
// received by the hang-up.
size_t PlayCallAndHangUp(CallerEnd caller, Door& door, size_t hang_up_after) {
  size_t prompts = 0, pagings = 0;
  bool answered = false;
  auto deadline = std::chrono::steady_clock::now() + kCallLimit;
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string& received = caller.received();
    if (received.size() >= hang_up_after || received.ends_with(kGoodbye)) {
      caller.hang_up();
      return received.size();
    }
    if (!answered && received.find("\x1b[6n") != std::string::npos) {
      answered = true;
      caller.send("\x1b[1;3R");  // the terminal's cursor position: a code-page 437 terminal
    } else if (Count(received, kPaging) > pagings) {
      ++pagings;
      caller.send("c");
    } else if (Count(received, kDatePrompt) > prompts) {
      caller.send(++prompts == 1 ? "7/4\r" : "\r");
    }
    caller.read_for(milliseconds(20));
    if (door.ExitWithin(milliseconds(0))) break;
  }
  ADD_FAILURE() << "the call did not go as scripted: " << caller.received();
  caller.hang_up();
  return 0;
}

class LineFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("MIRALCON.CFG", "BBSNAME=Test Board\r\nCTSCHECK=NO\r\n");  // XON/XOFF on the line
    WriteDropFile("5");
    dir_.Write("MIRAL.JUL",
               "B07041872 Calvin Coolidge\r\nD07041826 Thomas Jefferson\r\n"
               "S07041776 Declaration of Independence\r\nR07000000 Pay the phone bill\r\n");
  }
  void WriteDropFile(const std::string& page_length) const {
    dir_.Write("DOOR.SYS", RemoteDoorSys({{21, page_length}}));
  }
  Launch OnPty(const Pty& line) const {
    dir_.Write("MIRALCON.CFG", "BBSNAME=Test Board\r\nCTSCHECK=NO\r\n");
    return Launch{.directory = dir_.path, .env = {{"WCPORTID", "1"}, {"WCIRQID", "4"}, {"VELLORIM_COM1", line.name}}};
  }
  Launch OnSocket(const SocketLine& line) const {
    dir_.Write("MIRALCON.CFG", "BBSNAME=Test Board\r\nFOSSIL=YES\r\n");
    return Launch{.directory = dir_.path,
                  .env = {{"WCPORTID", "1"}, {"WCIRQID", "0"}},
                  .stdin_fd = line.door,
                  .stdout_fd = line.door};
  }
  // A display of about 120 KB, far more than a line holds.
  void WriteLongMonth() const {
    std::string month;
    for (char category : std::string("BDHIS")) {
      for (int year = 1800; year < 1876; ++year) {
        month += std::string(1, category) + "0704" + std::to_string(year) + " " + std::string(300, 'y') + "\r\n";
      }
    }
    dir_.Write("MIRAL.JUL", month);
  }
  // One call on a fresh line of the kind given, the caller hanging up after the bytes given.
  size_t CallHangingUpAfter(bool socket, size_t bytes) {
    SCOPED_TRACE(::testing::Message() << (socket ? "socket" : "pseudo-terminal") << ", hang-up after " << bytes);
    size_t received = 0;
    std::optional<int> exit_code;
    if (socket) {
      SocketLine line;
      Door door(OnSocket(line));
      received = PlayCallAndHangUp(On(line), door, bytes);
      exit_code = door.ExitWithin(kEndsAtOnce);
    } else {
      Pty line;
      Door door(OnPty(line));
      received = PlayCallAndHangUp(On(line), door, bytes);
      exit_code = door.ExitWithin(kEndsAtOnce);
    }
    EXPECT_EQ(exit_code, 0);
    return received;
  }
  DoorDirectory dir_;
};

// The call is played through once to its goodbye, then again and again with the hang-up
// at every eighth of its bytes; every call ends at once, the goodbye pause included.
// A megabyte pasted at the date prompt, then the hang-up: the door takes the caller's bytes
// in blocks, so it reaches the hang-up behind them at once, on a telnet line (TCP) and on a
// line of plain bytes (a Unix socket).
TEST_F(LineFaults, AHangUpBehindAKeyFloodEndsTheCallAtOnce) {
  for (SocketLine::Family family : {SocketLine::Family::Tcp, SocketLine::Family::Unix}) {
    SocketLine line(family);
    Door door(OnSocket(line));
    ASSERT_TRUE(line.ReadUntil(kDatePrompt));
    line.Send(std::string(1 << 20, '1'));
    close(line.caller);
    line.caller = -1;
    EXPECT_EQ(door.ExitWithin(kEndsAtOnce), 0);
  }
}

TEST_F(LineFaults, AHangUpAtAnyPointOfACallEndsItAtOnce) {
  for (bool socket : {false, true}) {
    size_t whole = CallHangingUpAfter(socket, SIZE_MAX);
    ASSERT_GT(whole, 500u);
    for (size_t eighth = 0; eighth < 8; ++eighth) CallHangingUpAfter(socket, whole * eighth / 8);
  }
}

struct HeldCase {
  const char* what;
  const char* keys_at_first_prompt;  // sent once the date prompt has arrived
  bool long_display;
  bool socket;  // the caller stops reading instead of sending XOFF
};

class HeldOutput : public LineFaults, public ::testing::WithParamInterface<HeldCase> {};

// The caller holds the door's output back and hangs up: the door, waiting to send, sees the
// hang-up and ends.
TEST_P(HeldOutput, AHangUpWhileOutputIsHeldEndsTheCallAtOnce) {
  const HeldCase& c = GetParam();
  WriteDropFile("0");  // no paging prompt to wait at
  if (c.long_display) WriteLongMonth();
  std::optional<int> exit_code;
  auto hold_and_hang_up = [&](CallerEnd caller, Door& door) {
    for (int tries = 0; tries < 100 && caller.received().find(kDatePrompt) == std::string::npos; ++tries) {
      caller.read_for(milliseconds(20));
    }
    ASSERT_NE(caller.received().find(kDatePrompt), std::string::npos);
    if (!c.socket) caller.send(std::string(1, kXoff));
    caller.send(c.keys_at_first_prompt);
    ASSERT_TRUE(caller.taken());
    ASSERT_TRUE(door.WaitingWithin(kGetsThere)) << "the door never got as far as the held output lets it";
    caller.hang_up();
    exit_code = door.ExitWithin(kEndsAtOnce);
  };
  if (c.socket) {
    SocketLine line;
    Door door(OnSocket(line));
    hold_and_hang_up(On(line), door);
  } else {
    Pty line;
    Door door(OnPty(line));
    hold_and_hang_up(On(line), door);
  }
  EXPECT_EQ(exit_code, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeldOutput,
                         ::testing::Values(HeldCase{"XoffThenADate", "7/4\r", false, false},
                                           HeldCase{"XoffThenQuit", "\r", false, false},
                                           HeldCase{"XoffThenALongDisplay", "7/4\r", true, false},
                                           HeldCase{"XoffThenAnInvalidDate", "13/40\r", false, false},
                                           HeldCase{"NotReadingALongDisplay", "7/4\r", true, true},
                                           HeldCase{"NotReadingAfterQuit", "\r", false, true}),
                         [](const auto& info) { return std::string(info.param.what); });

enum class Moment { Prompt, GoodbyePause, Display, LocalFailurePause };

struct SignalMoment {
  int signal_number;
  Moment moment;
};

class EndingSignal : public LineFaults, public ::testing::WithParamInterface<SignalMoment> {};

// Each ending signal ends the call with exit code 0, at once, and both terminals get their
// modes back.
TEST_P(EndingSignal, EndsTheCallAtOnceAndRestoresTheTerminals) {
  const SignalMoment& c = GetParam();
  WriteDropFile("0");  // no paging: nothing but the signal stops the call
  if (c.moment == Moment::LocalFailurePause) {
    dir_.Write("DOOR.SYS", DoorSys({{1, "COM0:"}, {10, "Anna Smith"}, {20, "GR"}}));
    std::filesystem::remove(dir_.path + "/MIRAL.JUL");
    std::filesystem::create_directory(dir_.path + "/MIRAL.JUL");  // reading it fails
  }
  if (c.moment == Moment::Display) WriteLongMonth();
  Pty console;  // the operator's terminal: the door's standard input and output
  console.KeepReading();
  Pty line;
  termios console_found = console.NearModes();
  termios line_found = line.NearModes();
  Launch launch = WithConsole(OnPty(line), console);
  Door door(launch);
  switch (c.moment) {
    case Moment::Prompt: ASSERT_TRUE(line.ReadUntil(kDatePrompt)); break;
    case Moment::GoodbyePause:
      ASSERT_TRUE(line.ReadUntil(kDatePrompt));
      line.Send("\r");
      ASSERT_TRUE(line.ReadUntil(kGoodbye));
      break;
    case Moment::Display:
      ASSERT_TRUE(line.ReadUntil(kDatePrompt));
      line.Send("7/4\r");
      ASSERT_TRUE(line.ReadUntil("Displaying entries for July 4th."));
      ASSERT_TRUE(door.WaitingWithin(kGetsThere)) << "the line never filled";
      break;
    case Moment::LocalFailurePause:
      ASSERT_TRUE(console.ReadUntil("Enter date in the form MM/DD"));
      console.Send("7/4\r");
      ASSERT_TRUE(console.ReadUntil("Error type:"));
      break;
  }
  door.Signal(c.signal_number);
  EXPECT_EQ(door.ExitWithin(kEndsAtOnce), 0);
  ExpectSameModes(console.NearModes(), console_found);
  ExpectSameModes(line.NearModes(), line_found);
}

const int kEndingSignals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGUSR1,  SIGUSR2,
                              SIGALRM, SIGVTALRM, SIGPWR,  SIGXCPU, SIGRTMIN, SIGRTMAX};

std::string MomentName(Moment moment) {
  switch (moment) {
    case Moment::Prompt: return "AtThePrompt";
    case Moment::GoodbyePause: return "InTheGoodbyePause";
    case Moment::Display: return "InADisplay";
    case Moment::LocalFailurePause: return "InALocalFailurePause";
  }
  return "";
}

std::vector<SignalMoment> EverySignalAtEveryMoment() {
  std::vector<SignalMoment> cases;
  for (int signal_number : kEndingSignals) {
    for (Moment moment : {Moment::Prompt, Moment::GoodbyePause, Moment::Display, Moment::LocalFailurePause}) {
      cases.push_back({signal_number, moment});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal, ::testing::ValuesIn(EverySignalAtEveryMoment()), [](const auto& info) {
  return "Signal" + std::to_string(info.param.signal_number) + MomentName(info.param.moment);
});

// The signal is sent as soon as the process exists; it waits, blocked, until the door's own
// code runs (a signal that lands while the program is still being loaded could not be
// caught), and the call ends as at any other time.
TEST_F(LineFaults, ASignalAtTheFirstInstantEndsTheCallWithExitCodeZero) {
  for (int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal_number);
    Pty line;
    Launch launch = OnPty(line);
    launch.signal_at_start = signal_number;
    Door door(launch);
    EXPECT_EQ(door.ExitWithin(kEndsAtOnce), 0);
  }
}

}  // namespace
}  // namespace vellorim::e2e
