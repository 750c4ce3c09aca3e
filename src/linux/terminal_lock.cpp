#include "linux/terminal_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace vellorim {

// The lock is taken on a description of the device opened anew: doors started by one
// listener inherit the same open terminal, and flock on a shared description would not
// tell them apart. O_NONBLOCK keeps the open from waiting for a modem's carrier.
bool TerminalLocks::Take(int fd) {
  struct stat status {};
  if (fd < 0 || !isatty(fd) || fstat(fd, &status) != 0) return true;
  if (std::any_of(held_.begin(), held_.end(), [&](const Held& held) { return held.device == status.st_rdev; })) {
    return true;
  }
  std::string path = "/proc/self/fd/" + std::to_string(fd);
  OwnedFd lock(open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!lock.Valid()) return true;  // no way to ask: the terminal is used as before
  if (flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) return errno != EWOULDBLOCK;
  held_.push_back({status.st_rdev, std::move(lock)});
  return true;
}

}  // namespace vellorim
