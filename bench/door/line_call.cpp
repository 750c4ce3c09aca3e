#include "line_call.h"

#include <sys/wait.h>

#include <chrono>
#include <vector>

#include "process.h"

namespace vellorim::bench {
namespace {

constexpr char kPrompt[] = "or press [enter] to quit: ";
constexpr char kGoodbye[] = "Returning to main menu.";
constexpr double kReplyLimit = 60;  // seconds

}  // namespace

LineCall CallOnLine(const std::string& door, const std::string& directory, const std::string& date) {
  CallerLine line;
  std::vector<CallerLine*> lines = {&line};
  auto start = std::chrono::steady_clock::now();
  pid_t pid =
      Start({{door}, directory, {{"WCPORTID", "1"}, {"WCIRQID", "4"}, {"VELLORIM_COM1", line.pty.name}}}, -1, -1);
  bool answered = ReadUntilAll(lines, kPrompt, {0}, kReplyLimit) == 1;
  LineCall call;
  if (!date.empty()) {
    size_t display_start = line.received.size();
    line.Send(date + "\r");
    answered = answered && ReadUntilAll(lines, kPrompt, {display_start}, kReplyLimit) == 1;
    call.display = line.received.substr(display_start);
  }
  size_t quit = line.received.size();
  line.Send("\r");
  answered = answered && ReadUntilAll(lines, kGoodbye, {quit}, kReplyLimit) == 1;
  call.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  line.pty.HangUp();
  Ended ended = Reap(pid);
  call.seconds_to_exit = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  call.ended_well = answered && WIFEXITED(ended.status) && WEXITSTATUS(ended.status) == 0;
  call.peak_kib = ended.peak_kib;
  return call;
}

}  // namespace vellorim::bench
