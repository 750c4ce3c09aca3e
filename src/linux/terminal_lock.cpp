#include "linux/terminal_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>

#include "linux/process.h"

namespace vellorim {
namespace {

constexpr unsigned kPtySlaveMajor = 136;

bool IsCharacterDevice(const std::string& path, dev_t device) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISCHR(status.st_mode) && status.st_rdev == device;
}

// Where the terminal device is in /dev: a pseudo-terminal in /dev/pts by its number, any
// other terminal (a console, a serial port) among the entries of /dev.
std::optional<std::string> DevicePath(dev_t device) {
  if (major(device) == kPtySlaveMajor) {
    std::string path = "/dev/pts/" + std::to_string(minor(device));
    return IsCharacterDevice(path, device) ? std::optional(path) : std::nullopt;
  }
  OwnedDirectory dev(opendir("/dev"));
  if (!dev) return std::nullopt;
  while (dirent* entry = readdir(dev.get())) {
    std::string path = std::string("/dev/") + entry->d_name;
    if (entry->d_type == DT_CHR && IsCharacterDevice(path, device)) return path;
  }
  return std::nullopt;
}

// The terminal behind fd as its device number. A descriptor opened through /dev/tty has
// /dev/tty's number, the same in every session; TIOCGDEV gives the terminal's own.
dev_t TerminalDevice(int fd, const struct stat& status) {
  unsigned int encoded = 0;
  if (ioctl(fd, TIOCGDEV, &encoded) != 0) return status.st_rdev;
  // The kernel's encoding: minor bits 0-7 and 20-31, major bits 8-19.
  return makedev((encoded & 0xfff00) >> 8, (encoded & 0xff) | ((encoded >> 12) & 0xfff00));
}

}  // namespace

// The lock is taken on a description of the device opened anew: doors started by one
// listener inherit the same open terminal, and flock on a shared description would not
// tell them apart. O_NONBLOCK keeps the open from waiting for a modem's carrier.
bool TerminalLocks::Take(int fd) {
  struct stat status {};
  if (fd < 0 || !IsTerminal(fd) || fstat(fd, &status) != 0) return true;
  dev_t device = TerminalDevice(fd, status);
  if (std::any_of(held_.begin(), held_.end(), [&](const Held& held) { return held.device == device; })) return true;
  std::optional<std::string> path = DevicePath(device);
  if (!path) return true;  // no way to ask: the terminal is used as before
  OwnedFd lock(open(path->c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!lock.Valid()) return true;
  if (flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) return errno != EWOULDBLOCK;
  held_.push_back({device, std::move(lock)});
  return true;
}

}  // namespace vellorim
