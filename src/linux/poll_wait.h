// The one place where the door blocks: every wait (for a key, for the caller's bytes, for a
// line that can take output, for a pause's tick) is a poll on the descriptors it names
// together with the wake descriptor of the signals, so an ending signal ends any wait.
// The local console goes on being drawn during every wait: a drawing its terminal has not
// taken yet continues as the terminal drains, and a resize is redrawn at once.
#pragma once

#include <poll.h>

#include <span>

namespace vellorim {

// What goes on while the door waits.
class WaitCompanion {
 public:
  virtual ~WaitCompanion() = default;
  // The descriptor to watch for room for output; -1 when nothing waits for room.
  virtual int BlockedFd() = 0;
  // That descriptor has room, or a SIGWINCH has arrived.
  virtual void Resume() = 0;
};

// The companion of every wait from now on; nullptr for none.
void SetWaitCompanion(WaitCompanion* companion);

// Blocks until one of fds is ready (an fd of -1 is skipped), an ending signal has arrived,
// or timeout_ms milliseconds have passed (-1: no limit). The revents of fds tell which.
void PollWait(std::span<pollfd> fds, int timeout_ms);

}  // namespace vellorim
