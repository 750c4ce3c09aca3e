#include "linux/terminal_output.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "linux/process.h"

namespace vellorim {
namespace {

// A description of the terminal on fd that is the renderer's alone, or none.
OwnedFd OpenOwnDescription(int fd) {
  if (!IsTerminal(fd)) return OwnedFd();
  std::string path = "/proc/self/fd/" + std::to_string(fd);
  return OwnedFd(open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

}  // namespace

TerminalOutput::TerminalOutput(int fd)
    : own_description_(OpenOwnDescription(fd)), fd_(own_description_.Valid() ? own_description_.Get() : fd) {}

long TerminalOutput::WriteSome(const char* bytes, size_t size) {
  if (own_description_.Valid()) return write(fd_, bytes, size);
  int flags = fcntl(fd_, F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK) == 0) fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
  long n = write(fd_, bytes, size);
  // The fcntl below may change errno, which Drained still needs to tell a full terminal from a
  // lost one.
  int saved_errno = errno;
  if (flags >= 0 && (flags & O_NONBLOCK) == 0) fcntl(fd_, F_SETFL, flags);
  errno = saved_errno;
  return n;
}

void TerminalOutput::Write(std::string_view bytes) {
  if (broken_) return;
  pending_.append(bytes);
  Drained();
}

bool TerminalOutput::Drained() {
  while (!broken_ && !pending_.empty()) {
    long n = WriteSome(pending_.data(), pending_.size());
    if (n > 0) {
      pending_.erase(0, static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      return false;
    } else {
      // With the queue dropped, Drained returns true, so DrainedBy does not wait for a lost
      // terminal.
      broken_ = true;
      pending_.clear();
    }
  }
  return true;
}

bool TerminalOutput::DrainedBy(Clock::time_point deadline) {
  while (!Drained()) {
    // Rounded up, so 0.4 ms left still waits 1 ms instead of counting as over.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd room{fd_, POLLOUT, 0};
    poll(&room, 1, static_cast<int>(left));
  }
  return true;
}

}  // namespace vellorim
