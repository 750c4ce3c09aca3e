// The one place where the door blocks: every wait (for a key, for the caller's bytes, for a
// line that can take output, for a pause's tick) is a poll on the descriptors it names
// together with the wake descriptor of the ending signals, so an ending signal ends any wait.
#pragma once

#include <poll.h>

#include <span>

namespace vellorim {

// Blocks until one of fds is ready (an fd of -1 is skipped), an ending signal has arrived,
// or timeout_ms milliseconds have passed (-1: no limit). The revents of fds tell which.
void PollWait(std::span<pollfd> fds, int timeout_ms);

}  // namespace vellorim
