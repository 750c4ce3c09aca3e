#include "month_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "entries/entry_columns.h"
#include "entries/entry_line.h"
#include "linux/owned_fd.h"
#include "tool_error.h"

namespace vellorim::tool {
namespace {

constexpr mode_t kNewFileMode = 0644;

std::string_view DateKeyOf(std::string_view line) { return ColumnsOf(line, 2, 5); }

// Removes the temporary file unless it has been renamed into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& beside) : path_(TemplateFor(beside)) {
    fd_.Reset(mkstemp(path_.data()));
    if (!fd_.Valid()) throw ToolError("cannot write " + beside + ": " + SystemMessage(errno));
  }
  ~TemporaryFile() {
    if (!renamed_) unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool Write(std::string_view bytes) {
    while (!bytes.empty()) {
      ssize_t n = write(fd_.Get(), bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  }

  // Gives the file the mode of the one it replaces, flushes it to the disk and renames it.
  bool RenameTo(const std::string& path) {
    struct stat info {};
    mode_t mode = stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : kNewFileMode;
    if (fchmod(fd_.Get(), mode) != 0 || fsync(fd_.Get()) != 0 || !fd_.Reset()) return false;
    renamed_ = rename(path_.c_str(), path.c_str()) == 0;
    return renamed_;
  }

 private:
  static std::string TemplateFor(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    return directory + "." + path.substr(slash + 1) + ".XXXXXX";
  }

  std::string path_;
  OwnedFd fd_;
  bool renamed_ = false;
};

}  // namespace

bool IsContinuationLine(std::string_view line) {
  return line.size() >= kEntryTextColumn - 1 && DayFlagOf(line) == kContinuationFlag;
}

std::vector<std::string> MergedLines(const std::vector<std::string>& existing, std::vector<std::string> added) {
  // Columns 2 to 9 hold the date and the year, both with leading zeros.
  std::stable_sort(added.begin(), added.end(),
                   [](const std::string& a, const std::string& b) { return ColumnsOf(a, 2, 9) < ColumnsOf(b, 2, 9); });
  std::vector<std::string> merged;
  size_t next = 0;
  for (const std::string& line : existing) {
    if (!IsContinuationLine(line)) {
      while (next < added.size() && DateKeyOf(added[next]) < DateKeyOf(line)) merged.push_back(added[next++]);
    }
    merged.push_back(line);
  }
  merged.insert(merged.end(), added.begin() + static_cast<std::ptrdiff_t>(next), added.end());
  return merged;
}

void ReplaceFile(const std::string& path, const std::vector<std::string>& lines) {
  TemporaryFile temporary(path);
  std::string content;
  for (const std::string& line : lines) content.append(line).append("\r\n");
  if (!temporary.Write(content) || !temporary.RenameTo(path)) {
    throw ToolError("cannot write " + path + ": " + SystemMessage(errno));
  }
}

}  // namespace vellorim::tool
