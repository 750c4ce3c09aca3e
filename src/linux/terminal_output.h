// Output to the operator's terminal that never blocks the door. A terminal nobody reads (a
// stalled remote session, Scroll Lock on a console) takes what it has room for; the rest
// waits here until it drains.
//
// The terminal is written through a description of its own, opened anew with O_NONBLOCK,
// so the flag never reaches the shell that shares the terminal. When the terminal cannot
// be opened anew (it belongs to another user), the shared description gets O_NONBLOCK for
// the length of each write only.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "linux/owned_fd.h"

namespace vellorim {

class TerminalOutput {
 public:
  using Clock = std::chrono::steady_clock;

  explicit TerminalOutput(int fd);
  TerminalOutput(const TerminalOutput&) = delete;
  TerminalOutput& operator=(const TerminalOutput&) = delete;

  // Sends what the terminal takes now; the rest waits for Drained.
  void Write(std::string_view bytes);
  // Sends what waits as far as the terminal takes it; true when nothing waits any more.
  bool Drained();
  // Waits for the terminal to take everything, until the deadline at the latest.
  bool DrainedBy(Clock::time_point deadline);
  // The descriptor to watch for room while output waits; -1 when nothing waits.
  int BlockedFd() const { return pending_.empty() ? -1 : fd_; }
  // The terminal went away: nothing more reaches it.
  bool Broken() const { return broken_; }
  int Fd() const { return fd_; }

 private:
  long WriteSome(const char* bytes, size_t size);

  OwnedFd own_description_;  // none: fd_ is the shared description
  int fd_;
  bool broken_ = false;
  std::string pending_;
};

}  // namespace vellorim
