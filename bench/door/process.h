// Programs as the benchmarks start them: each in a session of its own (so a door finds no
// terminal to draw on), with the environment and standard input and output given.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "e2e/door_process.h"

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
  int status = 0;      // as waitpid gives it
  long peak_kib = 0;   // the peak resident size (VmHWM)
  double seconds = 0;  // from the start to the end, for RunToEnd
};
Ended Reap(pid_t pid);

// Runs a program to its end with a file (or nothing) as its input, reading its output as a
// pipe into `cat` would.
Ended RunToEnd(const Command& command, const std::string& input_file = "");

// The same with its output to /dev/null.
Ended RunToNull(const Command& command);

// User and system CPU time a running process has used.
double CpuSeconds(pid_t pid);
// Its proportional share of resident memory.
long PssKib(pid_t pid);
// The memory of its page tables, which the kernel holds for it besides.
long PageTablesKib(pid_t pid);

// A caller's line as the e2e tests make it, a pseudo-terminal whose far side the bench holds,
// and what has arrived on it so far.
struct CallerLine {
  CallerLine();
  void Send(std::string_view bytes) const { pty.Send(bytes); }
  // Takes what has arrived without waiting.
  void Drain();

  e2e::Pty pty;
  std::string received;
};

// Reads the lines until each has received `text` behind position `from[i]`, or the limit
// passes; gives how many did.
size_t ReadUntilAll(std::vector<CallerLine*>& lines, std::string_view text, const std::vector<size_t>& from,
                    double limit_seconds);

}  // namespace vellorim::bench
