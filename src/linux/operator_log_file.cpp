#include "linux/operator_log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/cells.h"
#include "linux/owned_fd.h"

namespace vellorim {

std::string DatedLogLine(const LocalDateTime& now, std::string_view line) {
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d:%02d:%02d ", now.year, now.month, now.day, now.hour,
                now.minute, now.second);
  return date + std::string(line);
}

std::string LogText(std::string_view line) { return ShownText(line); }

namespace {

// The line as LogText and a line feed in one write; a failed write is skipped.
void WriteLogLine(int fd, std::string_view line) {
  std::string record = LogText(line) + "\n";
  ssize_t written = write(fd, record.data(), record.size());
  (void)written;  // a log that cannot be written is no reason to end the call
}

}  // namespace

int AppendLogLine(const std::string& path, std::string_view line) {
  OwnedFd fd(open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0640));
  if (!fd.Valid()) return errno;  // OwnedFd leaves errno as open set it
  WriteLogLine(fd.Get(), line);
  return 0;
}

}  // namespace vellorim
