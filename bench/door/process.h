// Programs as the benchmarks start them: each in a session of its own (so a door finds no
// terminal to draw on), with the environment and standard input and output given.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vellorim::bench {

struct Command {
  std::vector<std::string> argv;
  std::string directory = ".";
  std::vector<std::pair<std::string, std::string>> env = {};
  // Bytes of address space the program may take, so that a runaway cannot take the machine.
  rlim_t address_space = RLIM_INFINITY;
};

// Starts a program; -1 for a descriptor means /dev/null.
pid_t Start(const Command& command, int stdin_fd, int stdout_fd);

struct Ended {
  int status = 0;       // as waitpid gives it
  long peak_kib = 0;    // the peak resident size (VmHWM)
  double seconds = 0;   // from the start to the end, for RunToEnd
};
Ended Reap(pid_t pid);

// Runs a program to its end with a file (or nothing) as its input, reading its output as a
// pipe into `cat` would.
Ended RunToEnd(const Command& command, const std::string& input_file = "");

// User and system CPU time a running process has used.
double CpuSeconds(pid_t pid);
// Its proportional share of resident memory.
long PssKib(pid_t pid);

// A pseudo-terminal: the bench holds the far side and keeps the near one open, as a board
// holds its line.
struct Pty {
  Pty();
  ~Pty();
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;
  void Send(std::string_view bytes) const;
  // Takes what has arrived without waiting; false once the far side has ended.
  bool Drain();

  int far = -1;
  int near = -1;
  std::string name;
  std::string received;
};

// Reads the pseudo-terminals until each has received `text` behind position `from[i]`, or the
// limit passes; gives how many did.
size_t ReadUntilAll(std::vector<Pty*>& ptys, std::string_view text, const std::vector<size_t>& from,
                    double limit_seconds);

}  // namespace vellorim::bench
