#include "linux/files.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/diversions.h"
#include "linux/owned_fd.h"
#include "linux/poll_wait.h"
#include "linux/signals.h"

namespace vellorim::linux_files {
namespace {

// Read without blocking: a file that has nothing yet (a FIFO whose writer is silent) is
// waited for in the poll loop, which an ending signal ends; from then on the file reads as
// ended, and the call ends at its next look at the line or the keyboard.
class PosixInputFile : public InputFile {
 public:
  explicit PosixInputFile(OwnedFd fd) : fd_(std::move(fd)) {}

  size_t Read(char* buffer, size_t size) override {
    for (;;) {
      if (EndSignalled()) return 0;
      ssize_t n = read(fd_.Get(), buffer, size);
      if (n >= 0) return static_cast<size_t>(n);
      if (errno == EAGAIN) {
        pollfd input{fd_.Get(), POLLIN, 0};
        PollWait({&input, 1}, -1);
      } else if (errno != EINTR) {
        throw DoorFailure(FailureCodeForErrno(errno));
      }
    }
  }

 private:
  OwnedFd fd_;
};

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
  // Opened without waiting, so that a FIFO without a writer cannot hold the door.
  OwnedFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.Valid()) throw DoorFailure(FailureCodeForErrno(errno));
  struct stat info {};
  if (fstat(fd.Get(), &info) != 0) throw DoorFailure(FailureCodeForErrno(errno));
  if (S_ISDIR(info.st_mode)) throw DoorFailure(failure_code::kPathFileAccessError);
  return std::make_unique<PosixInputFile>(std::move(fd));
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace vellorim::linux_files
