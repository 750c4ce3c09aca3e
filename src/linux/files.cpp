#include "linux/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/diversions.h"
#include "linux/owned_fd.h"

namespace vellorim::linux_files {
namespace {

// A regular file, read as it lies on disk.
class PosixInputFile : public InputFile {
 public:
  explicit PosixInputFile(OwnedFd fd) : fd_(std::move(fd)) {}

  size_t Read(char* buffer, size_t size) override {
    for (;;) {
      ssize_t n = read(fd_.Get(), buffer, size);
      if (n >= 0) return static_cast<size_t>(n);
      if (errno != EINTR) throw DoorFailure(FailureCodeForErrno(errno));
    }
  }

 private:
  OwnedFd fd_;
};

// Only a regular file is read: a FIFO, a device or a socket may never deliver, or never end,
// and opening a device can act on it, so what a path names is looked at before it is opened
// and again once it is.
void RequireRegularFile(const struct stat& info) {
  if (!S_ISREG(info.st_mode)) throw DoorFailure(failure_code::kPathFileAccessError);
}

}  // namespace

std::vector<std::string> ListDirectory(const std::string& directory) {
  std::vector<std::string> names;
  OwnedDirectory dir(opendir(directory.empty() ? "." : directory.c_str()));
  if (!dir) {
    if (errno == ENOENT || errno == ENOTDIR) return names;
    throw DoorFailure(FailureCodeForErrno(errno));
  }
  while (const dirent* entry = readdir(dir.get())) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  return names;
}

std::unique_ptr<InputFile> OpenFile(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) throw DoorFailure(FailureCodeForErrno(errno));
  RequireRegularFile(info);
  // Without waiting, should a FIFO have taken the file's place meanwhile.
  OwnedFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.Valid() || fstat(fd.Get(), &info) != 0) throw DoorFailure(FailureCodeForErrno(errno));
  RequireRegularFile(info);
  return std::make_unique<PosixInputFile>(std::move(fd));
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace vellorim::linux_files
