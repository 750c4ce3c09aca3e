// Calls that talk to a caller: the writes that a display costs, and the CPU a door uses while
// it waits at the date prompt.
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "data.h"
#include "figures.h"
#include "process.h"

namespace vellorim::bench {
namespace {

constexpr char kPrompt[] = "or press [enter] to quit: ";
constexpr double kReplyLimit = 20;  // seconds

// The opening of the line in a strace log, its descriptor the first group.
std::regex LineOpened(const std::string& line_name) {
  return std::regex("openat\\(AT_FDCWD, \"" + line_name + "\".*\\) = (\\d+)$");
}

struct Writes {
  int count = 0;
  long bytes = 0;
};

// The writes to the line in a strace log, from the read of `from` on the line to the next
// read on it. The line is the descriptor the door opened `line_name` as.
Writes WritesAfter(const std::string& log, const std::string& line_name, const std::string& from) {
  std::ifstream in(log);
  std::string line;
  Writes writes;
  std::string fd;
  bool counting = false;
  const std::regex opened = LineOpened(line_name);
  const std::regex call(R"((read|write)\((\d+), (.*)\) +=  *(\d+)$)");
  std::smatch found;
  while (std::getline(in, line)) {
    if (std::regex_search(line, found, opened)) fd = found[1];
    if (!std::regex_search(line, found, call) || found[2] != fd) continue;
    if (found[1] == "read") {
      if (counting) break;
      counting = found[3].str().starts_with(from);
    } else if (counting) {
      ++writes.count;
      writes.bytes += std::stol(found[4]);
    }
  }
  return writes;
}

// The system calls from the read that took `key` on the line up to the next read on it: the
// key's own, its echo and the wait for the next key.
int SystemCallsOfKey(const std::string& log, const std::string& line_name, const std::string& key) {
  std::ifstream in(log);
  std::string line;
  std::string fd;
  int calls = -1;
  const std::regex opened = LineOpened(line_name);
  const std::regex read(R"(read\((\d+), (.*)\) +=  *\d+$)");
  std::smatch found;
  while (std::getline(in, line)) {
    if (std::regex_search(line, found, opened)) fd = found[1];
    bool line_read = std::regex_search(line, found, read) && found[1] == fd;
    if (calls >= 0 && line_read) return calls;
    if (calls >= 0) ++calls;
    if (line_read && found[2].str().starts_with(key)) calls = 1;
  }
  return -1;
}

int LinesIn(const std::string& text) {
  // Counts CR LF pairs, so "a\r\nb" is one line: text after the last pair doesn't count.
  int lines = 0;
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
  return lines;
}

}  // namespace

Figures LineWriteFigures(const Setup& setup) {
  std::string directory = setup.scratch + "/display";
  std::filesystem::create_directory(directory);
  WriteDoorFiles(directory, Line::Uart);
  WriteDisplayFile(directory + "/MIRAL.JUL", 400);
  std::string log = setup.scratch + "/display.strace";
  CallerLine line;
  pid_t door = Start({{"strace", "-f", "-qq", "-s", "16", "-o", log, setup.door},
                      directory,
                      {{"WCPORTID", "1"}, {"WCIRQID", "4"}, {"VELLORIM_COM1", line.pty.name}}},
                     -1, -1);
  std::vector<CallerLine*> lines = {&line};
  bool answered = ReadUntilAll(lines, kPrompt, {0}, kReplyLimit) == 1;
  // A key typed and erased at the prompt, each once the one before has come back.
  line.Send("0");
  answered = answered && ReadUntilAll(lines, "0", {line.received.size()}, kReplyLimit) == 1;
  line.Send("\b");
  answered = answered && ReadUntilAll(lines, "\b \b", {line.received.size()}, kReplyLimit) == 1;
  size_t display_start = line.received.size();
  line.Send("7/4\r");
  answered = answered && ReadUntilAll(lines, kPrompt, {display_start}, kReplyLimit) == 1;
  std::string display = line.received.substr(display_start);
  line.Send("\r");
  ReadUntilAll(lines, "Returning to main menu.", {display_start}, kReplyLimit);
  Ended ended = Reap(door);
  Writes writes = WritesAfter(log, line.pty.name, "\"7/4\\r\"");
  // The waits: the output stops for the search, and again at the next prompt.
  int allowed = static_cast<int>(std::ceil(writes.bytes / 4096.0)) + 2;
  std::string measured = std::to_string(writes.count) + " writes of " + std::to_string(writes.bytes) + " bytes for " +
                         std::to_string(LinesIn(display)) + " lines";
  bool fine = answered && WIFEXITED(ended.status) && writes.count > 0;
  int key_calls = SystemCallsOfKey(log, line.pty.name, "\"0\"");
  return {{"writes to the line, a display of 400 lines", fine ? measured : "the call failed",
           "at most " + std::to_string(allowed) + " (one per 4 KB, one per wait)", fine && writes.count <= allowed},
          {"system calls of a key at the date prompt, on a quiet line",
           fine && key_calls > 0 ? std::to_string(key_calls) + " (the read, the echo, the wait)" : "the call failed",
           "at most 3", fine && key_calls > 0 && key_calls <= 3}};
}

Figures IdleFigures(const Setup& setup, double seconds) {
  std::string local_directory = setup.scratch + "/idle-local";
  std::filesystem::create_directory(local_directory);
  WriteDoorFiles(local_directory, Line::Local);
  std::filesystem::copy_file(setup.small + "/MIRAL.JUL", local_directory + "/MIRAL.JUL");
  std::string remote = setup.scratch + "/idle-remote";
  std::filesystem::create_directory(remote);
  WriteDoorFiles(remote, Line::Uart);
  CallerLine console;
  winsize size{25, 80, 0, 0};
  ioctl(console.pty.near.Get(), TIOCSWINSZ, &size);
  CallerLine line;
  pid_t local =
      Start({{setup.door}, local_directory, {{"TERM", "xterm"}}}, console.pty.near.Get(), console.pty.near.Get());
  pid_t caller =
      Start({{setup.door}, remote, {{"WCPORTID", "1"}, {"WCIRQID", "4"}, {"VELLORIM_COM1", line.pty.name}}}, -1, -1);
  std::vector<CallerLine*> ptys = {&console, &line};
  bool waiting = ReadUntilAll(ptys, "MM/DD", {0, 0}, kReplyLimit) == 2;
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the prompt drawn, the door asleep
  double local_before = CpuSeconds(local), caller_before = CpuSeconds(caller);
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  console.Drain();
  line.Drain();
  double local_cpu = CpuSeconds(local) - local_before, caller_cpu = CpuSeconds(caller) - caller_before;
  console.Send("\r");
  line.Send("\r");
  ReadUntilAll(ptys, "main menu", {0, 0}, kReplyLimit);
  Reap(local);
  Reap(caller);
  std::string over = " over " + Format("%.0f s", seconds);
  return {
      {"CPU idle at the date prompt, local on a terminal", Format("%.2f s", local_cpu) + over, "0.00 s",
       waiting && local_cpu < 0.005},
      {"CPU idle at the date prompt, caller on a line", Format("%.2f s", caller_cpu) + over, "0.00 s",
       waiting && caller_cpu < 0.005},
  };
}

}  // namespace vellorim::bench
