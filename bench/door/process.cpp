#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vellorim::bench {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

pid_t Start(const Command& command, int stdin_fd, int stdout_fd) {
  pid_t pid = fork();
  // The parent leaves here, with -1 if fork failed; everything below runs in the child and must
  // end in exec or _exit.
  if (pid != 0) return pid;
  setsid();
  int null = open("/dev/null", O_RDWR);
  dup2(stdin_fd >= 0 ? stdin_fd : null, STDIN_FILENO);
  dup2(stdout_fd >= 0 ? stdout_fd : null, STDOUT_FILENO);
  dup2(null, STDERR_FILENO);
  // open may itself have returned 0 to 2 if that descriptor was free, and closing it then would
  // undo a redirection.
  if (null > STDERR_FILENO) close(null);
  rlimit limit{command.address_space, command.address_space};
  setrlimit(RLIMIT_AS, &limit);
  for (const auto& [name, value] : command.env) setenv(name.c_str(), value.c_str(), 1);
  if (chdir(command.directory.c_str()) != 0) _exit(126);
  std::vector<char*> args;
  for (const std::string& arg : command.argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

Ended Reap(pid_t pid) {
  Ended ended;
  rusage usage{};
  wait4(pid, &ended.status, 0, &usage);
  ended.peak_kib = usage.ru_maxrss;
  return ended;
}

Ended RunToEnd(const Command& command, const std::string& input_file) {
  int input = input_file.empty() ? -1 : open(input_file.c_str(), O_RDONLY | O_CLOEXEC);
  int output[2];
  if (pipe2(output, O_CLOEXEC) != 0) std::abort();
  Clock::time_point start = Clock::now();
  pid_t pid = Start(command, input, output[1]);
  // While the parent holds a write end, the read loop below would never see the end of the output.
  close(output[1]);
  if (input >= 0) close(input);
  char buffer[65536];
  // Drained before the wait, since a child blocked on a full pipe would never exit.
  while (read(output[0], buffer, sizeof buffer) > 0) {
  }
  close(output[0]);
  Ended ended = Reap(pid);
  ended.seconds = SecondsSince(start);
  return ended;
}

Ended RunToNull(const Command& command) {
  Clock::time_point start = Clock::now();
  Ended ended = Reap(Start(command, -1, -1));
  ended.seconds = SecondsSince(start);
  return ended;
}

double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The fields after the command name, which is in parentheses and may hold blanks.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  // Counting starts at 3 because the pid and the command name are already cut off.
  for (int number = 3; fields >> field && number <= 15; ++number) {
    if (number >= 14) ticks += std::stod(field);  // utime, stime
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

namespace {

// The kibibytes a "Key: N kB" line of a file of the process in /proc gives; 0 without one.
long ProcKib(pid_t pid, const std::string& file, std::string_view key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with(key)) return std::stol(line.substr(key.size()));
  }
  return 0;
}

}  // namespace

long PssKib(pid_t pid) { return ProcKib(pid, "smaps_rollup", "Pss:"); }

long PageTablesKib(pid_t pid) { return ProcKib(pid, "status", "VmPTE:"); }

CallerLine::CallerLine() { fcntl(pty.far.Get(), F_SETFL, O_NONBLOCK); }

void CallerLine::Drain() {
  char buffer[16384];
  for (;;) {
    ssize_t n = read(pty.far.Get(), buffer, sizeof buffer);
    if (n <= 0) return;
    received.append(buffer, static_cast<size_t>(n));
  }
}

size_t ReadUntilAll(std::vector<CallerLine*>& lines, std::string_view text, const std::vector<size_t>& from,
                    double limit_seconds) {
  Clock::time_point start = Clock::now();
  for (;;) {
    size_t count = 0;
    for (size_t i = 0; i < lines.size(); ++i) count += lines[i]->received.find(text, from[i]) != std::string::npos;
    if (count == lines.size() || SecondsSince(start) > limit_seconds) return count;
    std::vector<pollfd> waiting;
    for (CallerLine* line : lines) waiting.push_back({line->pty.far.Get(), POLLIN, 0});
    poll(waiting.data(), waiting.size(), 100);
    for (size_t i = 0; i < lines.size(); ++i) {
      if (waiting[i].revents != 0) lines[i]->Drain();
    }
  }
}

}  // namespace vellorim::bench
