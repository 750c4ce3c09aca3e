#include "file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <optional>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "core/path.h"
#include "linux/files.h"
#include "linux/operator_log_file.h"
#include "tool_error.h"
#include "tool_host.h"

namespace vellorim::tool {
namespace {

constexpr char kLockFile[] = ".vellorim-data.lock";
constexpr std::string_view kTemporaryMark = ".vellorim-";
// mkostemp needs these six characters at the very end of the name; their count also tells
// IsTemporaryOf how long the random part is.
constexpr std::string_view kTemporaryTemplate = "XXXXXX";
constexpr unsigned kSharedMode = 0644;

// The mask drops the file type but keeps the set-user-ID, set-group-ID and sticky bits along with
// the permissions, so that Commit can restore them.
FileAttributes AttributesFrom(const struct stat& info) {
  return {static_cast<unsigned>(info.st_uid), static_cast<unsigned>(info.st_gid),
          static_cast<unsigned>(info.st_mode & 07777)};
}

// ".MIRAL.JAN.vellorim-a1B2c3": what mkstemp makes of the template for MIRAL.JAN.
bool IsTemporaryOf(std::string_view entry, std::string_view name) {
  // The length test keeps the subtractions below from wrapping. The lock file passes it with 19
  // characters against 17, but is refused further down because its stem "vellorim-dat" does not
  // end with the mark.
  if (!entry.starts_with('.') || entry.size() < 1 + kTemporaryMark.size() + kTemporaryTemplate.size()) return false;
  std::string_view random = entry.substr(entry.size() - kTemporaryTemplate.size());
  std::string_view stem = entry.substr(1, entry.size() - 1 - kTemporaryTemplate.size());
  if (!stem.ends_with(kTemporaryMark)) return false;
  stem.remove_suffix(kTemporaryMark.size());
  bool alphanumeric = random.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789") ==
                      std::string_view::npos;
  // An empty name accepts the temporary file of any target, but one with no target name at all is
  // not taken for ours.
  return alphanumeric && !stem.empty() && (name.empty() || stem == name);
}

class SourceFile : public InputFile {
 public:
  SourceFile(OwnedFd fd, std::string path) : fd_(std::move(fd)), path_(std::move(path)) {}

  size_t Read(char* buffer, size_t size) override {
    for (;;) {
      ssize_t n = read(fd_.Get(), buffer, size);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw ToolError("cannot read " + path_ + ": " + SystemMessage(errno));
      // Counted here as well because the size checked at opening says nothing about bytes appended
      // later. Exactly 64 MiB still passes; one byte more throws, before the caller gets the chunk
      // that crossed the limit.
      read_ += static_cast<uint64_t>(n);
      if (read_ > kLargestSource) throw ToolError("cannot read " + path_ + ": larger than 64 MiB");
      return static_cast<size_t>(n);
    }
  }

 private:
  OwnedFd fd_;
  std::string path_;
  uint64_t read_ = 0;
};

// Why a source cannot be a calendar file, judged before it is opened (opening a device can
// act on it) and again on what was opened.
void RequireCalendarFile(const struct stat& info, const std::string& path) {
  if (S_ISDIR(info.st_mode)) throw ToolError("cannot read " + path + ": " + SystemMessage(EISDIR));
  if (!S_ISREG(info.st_mode)) throw ToolError("cannot read " + path + ": not a regular file");
  if (static_cast<uint64_t>(info.st_size) > kLargestSource) {
    throw ToolError("cannot read " + path + ": larger than 64 MiB");
  }
}

// The owners whose links a run follows and into whose files elsewhere it writes: itself and
// root. Another user's link could point this run, root's above all, at any file (the rule of
// the kernel's protected links, for every directory).
bool TrustedOwner(uid_t owner) { return owner == 0 || owner == geteuid(); }

std::string UserName(uid_t user) {
  std::string number = "user " + std::to_string(user);
  std::optional<std::string> name = AccountName(user);
  return name ? *name + " (" + number + ")" : number;
}

bool SameDirectory(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  if (stat(a.c_str(), &first) != 0 || stat(b.c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Every link on the way from the path to its file is a trusted owner's; ToolError naming the
// first that is not, and its owner.
void RequireTrustedLinks(const std::string& path) {
  constexpr int kLinksLimit = 40;  // as the kernel follows at most
  std::string at = path;
  for (int followed = 0; followed < kLinksLimit; ++followed) {
    struct stat info {};
    if (lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return;
    if (!TrustedOwner(info.st_uid)) {
      throw ToolError("cannot write " + path + ": the link " + at + " belongs to " + UserName(info.st_uid) +
                      ", whose links this run does not follow; nothing written");
    }
    char target[PATH_MAX];
    ssize_t length = readlink(at.c_str(), target, sizeof target - 1);
    if (length < 0) return;  // realpath names the failure
    std::string next(target, static_cast<size_t>(length));
    at = JoinPath(DirectoryOf(at), next);
  }
}

}  // namespace

std::unique_ptr<InputFile> OpenSource(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) throw ToolError("cannot read " + path + ": " + SystemMessage(errno));
  RequireCalendarFile(info, path);
  // Without waiting: a FIFO put in its place meanwhile cannot hold the tool.
  OwnedFd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  // fstat looks at the file actually opened, which may no longer be the one that stat saw under
  // this path.
  if (!fd.Valid() || fstat(fd.Get(), &info) != 0) throw ToolError("cannot read " + path + ": " + SystemMessage(errno));
  RequireCalendarFile(info, path);
  // The flag was wanted for the opening alone; the reads that follow use the ordinary blocking
  // mode.
  fcntl(fd.Get(), F_SETFL, fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
  return std::make_unique<SourceFile>(std::move(fd), path);
}

std::optional<FileAttributes> AttributesOf(const std::string& path) {
  struct stat info {};
  // An empty path stands for the current directory, to match DirectoryOf, which returns "" for a
  // bare file name.
  if (stat(path.empty() ? "." : path.c_str(), &info) != 0) return std::nullopt;
  return AttributesFrom(info);
}

FileAttributes NewFileAttributes(const std::string& directory, unsigned mode) {
  std::optional<FileAttributes> attributes = AttributesOf(directory);
  if (!attributes) throw ToolError("cannot write into " + directory + ": " + SystemMessage(errno));
  attributes->mode = mode;
  return *attributes;
}

DirectoryLock::DirectoryLock(const std::string& directory) {
  std::string path = JoinPath(directory, kLockFile);
  // Read-only is enough for a lock, so a lock file that another user made serves every user.
  // Opened without waiting: a FIFO put in its place cannot hold the tool.
  fd_ = OwnedFd(open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, kSharedMode));
  struct stat info {};
  if (!fd_.Valid() || fstat(fd_.Get(), &info) != 0) {
    throw ToolError("cannot lock " + path + ": " + SystemMessage(errno));
  }
  if (!S_ISREG(info.st_mode)) throw ToolError("cannot lock " + path + ": not a regular file (remove it)");
  if (info.st_uid == geteuid() && (info.st_mode & 07777) != kSharedMode) fchmod(fd_.Get(), kSharedMode);
  if (flock(fd_.Get(), LOCK_EX | LOCK_NB) == 0) return;
  std::fprintf(stderr, "vellorim-data: waiting for the other import into %s to end\n",
               directory.empty() ? "." : directory.c_str());
  while (flock(fd_.Get(), LOCK_EX) != 0) {
    if (errno != EINTR) throw ToolError("cannot lock " + path + ": " + SystemMessage(errno));
  }
}

// Closing the descriptor ends the lock; the lock file stays, for the next run to lock.
DirectoryLock::~DirectoryLock() = default;

void RemoveLeftovers(const std::string& directory, std::string_view name) {
  for (const std::string& entry : linux_files::ListDirectory(directory)) {
    // The result of unlink is ignored: a leftover that cannot be removed does not stop the import.
    if (IsTemporaryOf(entry, name)) unlink(JoinPath(directory, entry).c_str());
  }
}

FileReplacement::FileReplacement(const std::string& path) : target_(path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    RequireTrustedLinks(path);
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) {
      throw ToolError("cannot follow the link " + path + ": " + SystemMessage(errno));
    }
    target_ = resolved;
  }
  if (stat(target_.c_str(), &info) != 0) {
    if (errno != ENOENT) throw ToolError("cannot write " + path + ": " + SystemMessage(errno));
    return;
  }
  if (!S_ISREG(info.st_mode)) throw ToolError("cannot write " + path + ": not a regular file");
  if (target_ != path && !TrustedOwner(info.st_uid) && !SameDirectory(DirectoryOf(path), DirectoryOf(target_))) {
    throw ToolError("cannot write " + path + ": its link leads out of its directory to " + target_ +
                    ", which belongs to " + UserName(info.st_uid) + "; nothing written");
  }
  if (info.st_nlink > 1) {
    throw ToolError("cannot write " + path + ": it has other hard links, from which a new file would part it " +
                    "(link them with symbolic links instead); nothing written");
  }
  if (geteuid() != 0 && info.st_uid != geteuid()) {
    throw ToolError("cannot write " + path + ": it belongs to another user, whom a new file could not keep as its " +
                    "owner (run as that user or as root); nothing written");
  }
  existing_ = IdentityOf(target_);
}

// Before Begin and after a successful Commit temporary_ is empty and nothing is unlinked; in
// between, an exception that unwinds this object leaves the target as it was.
FileReplacement::~FileReplacement() {
  fd_.Reset();
  if (!temporary_.empty()) unlink(temporary_.c_str());
}

std::optional<FileReplacement::Identity> FileReplacement::IdentityOf(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  return Identity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                  static_cast<uint64_t>(info.st_size),
                  static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec, AttributesFrom(info)};
}

void FileReplacement::Fail(const std::string& what, int error) const {
  throw ToolError("cannot write " + target_ + ": " + what + SystemMessage(error));
}

void FileReplacement::Begin(const FileAttributes& for_new_file) {
  attributes_ = existing_ ? existing_->attributes : for_new_file;
  RemoveLeftovers(DirectoryOf(target_), FileNameOf(target_));
  std::string name = JoinPath(DirectoryOf(target_), "." + std::string(FileNameOf(target_)) +
                                                        std::string(kTemporaryMark) + std::string(kTemporaryTemplate));
  fd_ = OwnedFd(mkostemp(name.data(), O_CLOEXEC));
  if (!fd_.Valid()) Fail("", errno);
  temporary_ = name;
}

void FileReplacement::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd_.Get(), bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing sets no errno, so a full disk is reported in its place; a short
    // write just goes round again with the rest.
    if (n <= 0) Fail("", n < 0 ? errno : ENOSPC);
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void FileReplacement::Commit() {
  struct stat made {};
  if (fstat(fd_.Get(), &made) != 0) Fail("", errno);
  // The owner first: a change of owner clears the set-user-ID and set-group-ID bits.
  if ((made.st_uid != attributes_.owner || made.st_gid != attributes_.group) &&
      fchown(fd_.Get(), attributes_.owner, attributes_.group) != 0) {
    // A file that was there keeps its owner or stays as it is; a new one made by a user who
    // may not give it away takes at least the directory's group, where that user may.
    if (existing_ || errno != EPERM) Fail("cannot keep its owner and group: ", errno);
    fchown(fd_.Get(), static_cast<uid_t>(-1), attributes_.group);
  }
  if (fchmod(fd_.Get(), attributes_.mode) != 0) Fail("cannot keep its mode: ", errno);
  if (fsync(fd_.Get()) != 0 || !fd_.Reset()) Fail("", errno);
  if (IdentityOf(target_) != existing_) {
    throw ToolError(target_ + " changed while it was being rewritten: it is left as it is; run again");
  }
  if (rename(temporary_.c_str(), target_.c_str()) != 0) Fail("", errno);
  temporary_.clear();
  // The rename itself reaches the disk with the directory.
  std::string directory = DirectoryOf(target_);
  OwnedFd parent(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (parent.Valid()) fsync(parent.Get());
}

}  // namespace vellorim::tool
