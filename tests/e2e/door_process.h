// Starts build/vellorim as a board does: in a door directory, with the caller's line as a
// pseudo-terminal, a socket or its standard input and output, and reads what it sends.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "support/pseudo_terminal.h"

namespace vellorim::e2e {

using std::chrono::milliseconds;

// Generous: how long a loaded machine may take a door to get to a state a test waits for.
inline constexpr milliseconds kGetsThere(5000);

std::string DoorBinary();

// A temporary door directory: MIRALCON.CFG, the drop file, the entry files (names may hold
// directories, which Write makes).
class DoorDirectory {
 public:
  DoorDirectory();
  ~DoorDirectory();
  void Write(const std::string& name, std::string_view bytes) const;
  std::string path;
};

// A DOOR.SYS of 52 CR LF lines, empty except those given (numbered from 1).
std::string DoorSys(const std::map<int, std::string>& lines);

// The DOOR.SYS of the tests' usual remote caller: Anna Smith on COM1 at 19200 baud, security
// level 50, 60 minutes left, colour (GR), page length 0; `changes` replaces or adds lines.
std::string RemoteDoorSys(const std::map<int, std::string>& changes = {});

// A pseudo-terminal: the test holds the far side (the caller's modem, or the operator's
// terminal emulator) and keeps the near side open, as a board holds its line.
class Pty : public vellorim::testing::PseudoTerminal {
 public:
  Pty() = default;
  ~Pty();
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  void Send(std::string_view bytes) const;
  // Reads until what arrived so far contains text after position from; false at the limit.
  bool ReadUntil(std::string_view text, milliseconds limit = milliseconds(3000), size_t from = 0);
  // Reads in a thread of its own, so a door drawing on this terminal never blocks.
  void KeepReading();
  std::string Received();
  void HangUp();
  termios NearModes() const;

 private:
  void ReadFor(milliseconds limit);
  std::mutex mutex_;
  std::string received_;
  std::thread reader_;
  bool stop_ = false;
};

// Reads fd into received until it contains text after position from; false at the limit or
// when the line ended without it.
bool ReadUntil(int fd, std::string& received, std::string_view text, milliseconds limit, size_t from);

// The other end of a connected socket pair whose first end is the door's standard input and
// output: a Unix socket pair, or a TCP connection over the loopback interface.
struct SocketLine {
  enum class Family { Unix, Tcp };
  explicit SocketLine(Family family = Family::Unix);
  ~SocketLine();
  void Send(std::string_view bytes) const;
  // Reads until what arrived so far contains text after position from; false at the limit.
  bool ReadUntil(std::string_view text, milliseconds limit = milliseconds(3000), size_t from = 0);
  int door = -1;
  int caller = -1;
  std::string received;
};

// Built with designated initialisers that name only what differs from these defaults.
struct Launch {
  std::string directory{};
  std::vector<std::pair<std::string, std::string>> env{};
  int stdin_fd = -1;                     // -1: /dev/null
  int stdout_fd = -1;                    // -1: /dev/null
  std::vector<std::string> prefix{};     // a program that runs the door, such as faketime
  std::vector<std::string> arguments{};  // after the door's name
  std::vector<int> inherited{};          // descriptors the door keeps under their own numbers
  int stderr_fd = -1;                    // -1: the test's own
  // A signal sent the instant the process exists. It is held blocked until the door runs,
  // so that it cannot end the process while it is still this program being replaced.
  int signal_at_start = 0;
  std::string program{};  // the door to start; empty: the one built beside the tests
};

// The launch with the operator's console, an xterm on the pseudo-terminal given, as the door's
// standard input and output.
Launch WithConsole(Launch launch, const Pty& console);

// A call of Anna Smith on node 3 whose board hands the door a telnet line as a descriptor:
// writes the DOOR32.SYS that names it, and gives the launch that passes it down.
Launch OnDoor32Handle(const DoorDirectory& directory, int handle);

// A loopback port that nothing listens on now.
int FreePort();
// Waits until some socket listens on the loopback port; false after a few seconds.
bool WaitForListener(int port);
// A TCP connection to the loopback port; -1 when refused.
int ConnectTo(int port);

// The bytes of a file; empty when it cannot be read.
std::string FileText(const std::string& path);
// Every from in text replaced by to.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to);
// The name of the user the tests run as.
std::string RunningUser();
// An operator log without the date and time and the process id ("[4711] ") that start each line.
std::string Undated(const std::string& log);

// Whether the receiving end of a line takes every byte written to the sending end within the
// limit: none left in the sender's output queue (TIOCOUTQ) nor the receiver's input queue
// (FIONREAD).
bool TakenWithin(int sender, int receiver, milliseconds limit);

// Everything a descriptor delivers until its end.
std::string ReadToEnd(int fd);

// The door in a session of its own (no controlling terminal unless given one), and so in a
// process group of its own, which ends with the Door.
class Door {
 public:
  explicit Door(const Launch& launch);
  ~Door();
  Door(const Door&) = delete;
  Door& operator=(const Door&) = delete;

  // The exit code once the door has ended within the limit; -1 when it ended by a signal;
  // nothing while it still runs.
  std::optional<int> ExitWithin(milliseconds limit);
  // Whether the door (started without a prefix) gets to wait in its poll loop within the
  // limit, as far as the line lets it come.
  bool WaitingWithin(milliseconds limit) const;
  void Signal(int signal_number) const;
  pid_t Pid() const { return pid_; }  // of the prefix, when the launch has one

 private:
  pid_t pid_ = -1;
};

}  // namespace vellorim::e2e
