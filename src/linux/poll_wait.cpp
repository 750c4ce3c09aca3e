#include "linux/poll_wait.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <vector>

#include "linux/signals.h"

namespace vellorim {
namespace {

using Clock = std::chrono::steady_clock;

// Not owned: it must live until SetWaitCompanion replaces it.
WaitCompanion* companion = nullptr;

int MillisecondsUntil(Clock::time_point deadline) {
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::max<decltype(left)>(0, left));
}

}  // namespace

void SetWaitCompanion(WaitCompanion* wait_companion) { companion = wait_companion; }

void PollWait(std::span<pollfd> fds, int timeout_ms) {
  for (pollfd& entry : fds) entry.revents = 0;
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeout_ms));
  std::vector<pollfd> watched(fds.begin(), fds.end());
  for (;;) {
    if (EndSignalled()) return;
    watched.resize(fds.size());
    watched.push_back({SignalWakeFd(), POLLIN, 0});
    watched.push_back({companion ? companion->BlockedFd() : -1, POLLOUT, 0});
    int ready = poll(watched.data(), watched.size(), timeout_ms < 0 ? -1 : MillisecondsUntil(deadline));
    int error = errno;
    // Only a signal writes to the wake descriptor: a wait it did not wake reads nothing there.
    if (ready < 0 || watched[fds.size()].revents != 0) DrainSignalWake();
    bool answered = false;
    for (size_t i = 0; i < fds.size(); ++i) {
      fds[i].revents = ready > 0 ? watched[i].revents : 0;
      answered = answered || fds[i].revents != 0;
    }
    if (answered || ready == 0 || (ready < 0 && error != EINTR)) return;
    // Woken for the console (its terminal drained, a resize) or by a signal.
    if (companion) companion->Resume();
    if (timeout_ms >= 0 && Clock::now() >= deadline) return;
  }
}

}  // namespace vellorim
