#include "linux/process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

namespace vellorim {

namespace {

constexpr unsigned kMemoryDevices = 1;  // the major number of /dev/null, /dev/zero and the like
bool closed_at_start[3] = {};

}  // namespace

bool IsOpenDescriptor(int fd) { return fcntl(fd, F_GETFD) != -1; }

bool MayBeTerminal(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 && S_ISCHR(status.st_mode) && major(status.st_rdev) != kMemoryDevices;
}

bool IsTerminal(int fd) { return MayBeTerminal(fd) && isatty(fd) == 1; }

void OpenClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (IsOpenDescriptor(fd)) continue;
    closed_at_start[fd] = true;
    // open gives the lowest free descriptor: this one, as those below it are open.
    int null = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) close(null);
  }
}

bool StandardDescriptorWasClosed(int fd) { return fd >= 0 && fd <= 2 && closed_at_start[fd]; }

bool SameOpenFile(int a, int b) {
  struct stat first {
  }, second{};
  if (fstat(a, &first) != 0 || fstat(b, &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::optional<std::string> EnvironmentValue(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

LocalDateTime LocalClockNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return LocalDateTime{
      local.tm_year + 1900,         local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
      static_cast<int>(now.tv_nsec)};
}

}  // namespace vellorim
