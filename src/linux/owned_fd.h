// A descriptor, or a directory stream, that closes itself when its owner goes: no path out of
// a function, an exception included, leaves one open, and none is closed twice.
#pragma once

#include <dirent.h>

#include <memory>
#include <utility>

namespace vellorim {

class OwnedFd {
 public:
  constexpr OwnedFd() = default;
  // Takes fd over; a negative fd (a failed open) holds nothing.
  constexpr explicit OwnedFd(int fd) : fd_(fd < 0 ? -1 : fd) {}
  OwnedFd(OwnedFd&& other) noexcept : fd_(other.Release()) {}
  OwnedFd& operator=(OwnedFd&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;
  ~OwnedFd() { Reset(); }

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // Gives the descriptor up without closing it.
  int Release() { return std::exchange(fd_, -1); }
  // Closes the descriptor held and takes fd over; false when the close reported an error
  // (for a written file: its data may not have reached the disk).
  bool Reset(int fd = -1);

 private:
  int fd_ = -1;
};

struct DirectoryCloser {
  void operator()(DIR* directory) const { closedir(directory); }
};
using OwnedDirectory = std::unique_ptr<DIR, DirectoryCloser>;

}  // namespace vellorim
