/*
 * Polls a copy of the descriptors with the signal wake descriptor appended, then copies the
 * results back by index.
 */
#include "platform/poll_wait.h"

#include <vector>

#include "platform/signals.h"

namespace vellorim {

void PollWait(std::span<pollfd> fds, int timeout_ms) {
  // Cleared first, so an early return reports nothing ready.
  for (pollfd& entry : fds) entry.revents = 0;
  if (EndSignalled()) return;
  std::vector<pollfd> watched(fds.begin(), fds.end());
  watched.push_back({SignalWakeFd(), POLLIN, 0});
  if (poll(watched.data(), watched.size(), timeout_ms) > 0) {
    for (size_t i = 0; i < fds.size(); ++i) fds[i].revents = watched[i].revents;
  }
  DrainSignalWake();
}

}  // namespace vellorim
