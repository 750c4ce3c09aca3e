#include "support/process_state.h"

#include <sys/syscall.h>

#include <fstream>
#include <utility>

#include "support/wait_until.h"

namespace vellorim::testing {
namespace {

// From the system call a task is blocked in, as /proc/<task>/syscall gives it: its number
// and its arguments in hex, or "running".
bool WaitingInPoll(const std::string& task) {
  std::ifstream file(task + "/syscall");
  long number = -1;
  std::string first, second, third;
  if (!(file >> number >> first >> second >> third)) return false;
#ifdef SYS_poll
  if (number == SYS_poll) return third != "0x0";  // the timeout: 0 only looks
#endif
  return number == SYS_ppoll;
}

}  // namespace

bool WaitUntilWaitingInPoll(const std::string& task, std::chrono::milliseconds limit) {
  bool seen_before = false;
  return WaitUntil(
      [&] {
        bool seen = WaitingInPoll(task);
        return std::exchange(seen_before, seen) && seen;
      },
      limit);
}

std::optional<pid_t> OnlyChild(pid_t parent) {
  std::string task = std::to_string(parent);
  std::ifstream file("/proc/" + task + "/task/" + task + "/children");
  pid_t child = 0, another = 0;
  if (!(file >> child) || file >> another) return std::nullopt;
  return child;
}

uint64_t BytesRead(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/io");
  std::string field;
  uint64_t value = 0;
  while (file >> field >> value) {
    if (field == "rchar:") return value;
  }
  return 0;
}

}  // namespace vellorim::testing
