#include "linux/operator_log_file.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/cells.h"
#include "core/path.h"
#include "linux/owned_fd.h"

namespace vellorim {
namespace {

std::string GroupName(gid_t gid) {
  group entry{};
  group* found = nullptr;
  char buffer[4096];
  if (getgrgid_r(gid, &entry, buffer, sizeof buffer, &found) == 0 && found) return found->gr_name;
  return std::to_string(gid);
}

std::string OwnerAndModeOf(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? OwnerAndMode(status) : "";
}

// The line as LogText and a line feed in one write; a failed write is skipped.
void WriteLogLine(int fd, std::string_view line) {
  std::string record = LogText(line) + "\n";
  ssize_t written = write(fd, record.data(), record.size());
  (void)written;  // a log that cannot be written is no reason to end the call
}

}  // namespace

std::string DatedLogLine(const LocalDateTime& now, std::string_view line) {
  char date[48];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d:%02d:%02d [%ld] ", now.year, now.month, now.day, now.hour,
                now.minute, now.second, static_cast<long>(getpid()));
  return date + std::string(line);
}

std::optional<std::string> AccountName(uid_t uid) {
  passwd entry{};
  passwd* found = nullptr;
  char buffer[4096];
  if (getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) != 0 || !found) return std::nullopt;
  return found->pw_name;
}

std::string UserName(uid_t uid) { return AccountName(uid).value_or(std::to_string(uid)); }

std::string OwnerAndMode(const struct stat& status) {
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
  return UserName(status.st_uid) + ":" + GroupName(status.st_gid) + " " + mode;
}

std::string LogFailureNote(const std::string& path, int error) {
  std::string note = "vellorim: cannot open the operator log " + path + ": " + std::strerror(error);
  // What stands in the way, and who the door runs as, so that the fix (a chown or a
  // mkdir) can be read off the line.
  std::string file = OwnerAndModeOf(path);
  std::string directory = DirectoryOf(path);
  std::string where = OwnerAndModeOf(directory);
  if (!file.empty()) {
    note += " (the file is " + file;
  } else if (!where.empty()) {
    note += " (no such file; its directory " + directory + " is " + where;
  } else {
    note += " (its directory " + directory + " is missing";
  }
  return note + "; the door runs as " + UserName(geteuid()) + ")";
}

std::string LogText(std::string_view line) { return ShownText(line); }

int AppendLogLine(const std::string& path, std::string_view line) {
  OwnedFd fd(open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0640));
  if (!fd.Valid()) return errno;  // OwnedFd leaves errno as open set it
  WriteLogLine(fd.Get(), line);
  return 0;
}

}  // namespace vellorim
