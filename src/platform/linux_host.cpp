/*
 * Answers requests for files, time, environment and keys from the process it runs in. ReadKey and
 * WaitForInput share keyboard_ended_: once a read finds standard input finished, neither touches
 * it again.
 */
#include "platform/linux_host.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/linux_files.h"

namespace vellorim {

std::vector<std::string> LinuxHost::ListDirectory(const std::string& directory) {
  return linux_files::ListDirectory(directory);
}

std::unique_ptr<InputFile> LinuxHost::OpenFile(const std::string& path) { return linux_files::OpenFile(path); }

LocalDateTime LinuxHost::Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // The tm fields count years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                       local.tm_min,         local.tm_sec,     static_cast<int>(now.tv_nsec)};
}

std::optional<std::string> LinuxHost::GetEnv(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> LinuxHost::ReadKey() {
  if (keyboard_ended_) return std::nullopt;
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, 0) <= 0) return std::nullopt;
  char byte = 0;
  ssize_t n = read(STDIN_FILENO, &byte, 1);
  if (n == 1) return std::string(1, byte);
  // An interrupted read leaves the keyboard alive for the next call.
  if (n == 0 || errno != EINTR) keyboard_ended_ = true;
  return std::nullopt;
}

void LinuxHost::WaitForInput(int timeout_ms) {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  // Input at its end polls as ready at once, so watching no descriptor keeps this a real wait.
  poll(&input, keyboard_ended_ ? 0 : 1, timeout_ms);
}

}  // namespace vellorim
