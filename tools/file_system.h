// What the tool does to files beyond reading entry files as the door does: it reads calendar
// files that may be anything, writes files that the door and the board read while it works,
// and keeps another run of itself out of the data directory meanwhile.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "linux/owned_fd.h"
#include "platform/host.h"

namespace vellorim::tool {

// No calendar file comes near this; a larger source is no calendar file.
inline constexpr uint64_t kLargestSource = uint64_t{64} << 20;

// A calendar file, opened without waiting: ToolError for anything but a regular file of at
// most kLargestSource bytes, and when it grows past that while it is read.
std::unique_ptr<InputFile> OpenSource(const std::string& path);

struct FileAttributes {
  unsigned owner = 0;
  unsigned group = 0;
  unsigned mode = 0;  // the permission bits
  bool operator==(const FileAttributes&) const = default;
};

// The attributes of what a path names (links followed); none when nothing is there.
std::optional<FileAttributes> AttributesOf(const std::string& path);

// The attributes a new file in the directory takes: the directory's owner and group, and the
// mode given. ToolError when the directory is not there.
FileAttributes NewFileAttributes(const std::string& directory, unsigned mode);

// An exclusive lock on a directory, held from construction to destruction through a lock
// file in it. While another process holds it, says so on standard error and waits. ToolError
// when the lock file is no regular file (it is opened without waiting).
class DirectoryLock {
 public:
  explicit DirectoryLock(const std::string& directory);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

 private:
  OwnedFd fd_;
};

// Removes the temporary files that a replacement cut short left in the directory: every one
// when name is empty, else those of that file name. Only while holding the directory's lock.
void RemoveLeftovers(const std::string& directory, std::string_view name = {});

// A file's new content, written beside it and renamed over it, so that whoever reads it, or
// a kill at any moment, finds the old file or the new one, whole. A symbolic link is followed
// when it (and every link after it) belongs to this user or root: its target is replaced and
// the link stays. The file keeps its owner, group and mode.
class FileReplacement {
 public:
  // ToolError when the path is a link that leads nowhere or that another user owns, is no
  // regular file, has other hard links (renaming over it would part it from them), belongs
  // to another user and this process may not give a file away, or is reached through a link
  // into another directory and belongs to another user than this one or root.
  explicit FileReplacement(const std::string& path);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // The file that is replaced: the path, or the target of its links.
  const std::string& Target() const { return target_; }
  bool Exists() const { return existing_.has_value(); }

  // Starts the temporary file; a file that did not exist gets the attributes given.
  void Begin(const FileAttributes& for_new_file);
  void Write(std::string_view bytes);
  // Puts the new content in place. ToolError, the old file left, when the file has changed
  // since this replacement was made.
  void Commit();

 private:
  struct Identity {
    uint64_t device, inode, size;
    int64_t modified_ns;
    FileAttributes attributes;
    bool operator==(const Identity&) const = default;
  };
  static std::optional<Identity> IdentityOf(const std::string& path);
  [[noreturn]] void Fail(const std::string& what, int error) const;

  std::string target_;
  std::optional<Identity> existing_;
  FileAttributes attributes_;
  std::string temporary_;
  OwnedFd fd_;
};

}  // namespace vellorim::tool
