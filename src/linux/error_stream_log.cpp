#include "linux/error_stream_log.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "linux/operator_log_file.h"

namespace vellorim {

// A regular file never holds a write up and a socket takes a non-blocking send; a pipe,
// FIFO or terminal is opened anew without blocking, so that the descriptor the door shares
// with the board keeps its own flags.
void ErrorStreamLog::Open() {
  opened_ = true;
  struct stat status {};
  if (fstat(fd_, &status) != 0) return;
  if (S_ISREG(status.st_mode) || S_ISSOCK(status.st_mode)) {
    write_fd_ = fd_;
    socket_ = S_ISSOCK(status.st_mode);
    return;
  }
  std::string path = "/proc/self/fd/" + std::to_string(fd_);
  reopened_.Reset(open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  write_fd_ = reopened_.Get();
  if (write_fd_ >= 0) return;
  // Not to be opened anew (a terminal owned by another user after su): the inherited
  // descriptor itself, made non-blocking for each write only.
  write_fd_ = fd_;
  shared_flags_ = true;
}

ssize_t ErrorStreamLog::WriteNow(std::string_view bytes) {
  if (socket_) return send(write_fd_, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  if (!shared_flags_) return write(write_fd_, bytes.data(), bytes.size());
  int flags = fcntl(write_fd_, F_GETFL);
  if (flags < 0) return -1;
  if ((flags & O_NONBLOCK) == 0 && fcntl(write_fd_, F_SETFL, flags | O_NONBLOCK) != 0) return -1;
  ssize_t n = write(write_fd_, bytes.data(), bytes.size());
  int saved_errno = errno;
  if ((flags & O_NONBLOCK) == 0) fcntl(write_fd_, F_SETFL, flags);
  errno = saved_errno;
  return n;
}

bool ErrorStreamLog::Drain() {
  while (!pending_.empty()) {
    ssize_t n = WriteNow(pending_);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    pending_.erase(0, static_cast<size_t>(n));
  }
  return true;
}

std::string ErrorStreamLog::DroppedNote(long count) {
  return std::to_string(count) + (count == 1 ? " line" : " lines") +
         " of the log could not be written to standard error and " + (count == 1 ? "was" : "were") + " dropped.";
}

std::optional<std::string> ErrorStreamLog::TakeDroppedNote() {
  if (dropped_ == 0) return std::nullopt;
  return DroppedNote(std::exchange(dropped_, 0));
}

void ErrorStreamLog::Write(std::string_view dated_line) {
  if (!opened_) Open();
  // Still busy with the rest of an earlier line: this one is dropped.
  if (write_fd_ < 0 || !Drain()) {
    ++dropped_;
    return;
  }
  if (dropped_ > 0) {
    // Dated and named as the line that follows it: "2024-07-01 12:00:00 Vellorim node 3: ".
    size_t head = dated_line.find(": ");
    head = head == std::string_view::npos ? 0 : head + 2;
    long reported = std::exchange(dropped_, 0);
    if (!Send(LogText(std::string(dated_line.substr(0, head)) + DroppedNote(reported)) + "\n")) {
      // Not taken at all, the note still has to come; taken in part, it holds the count.
      dropped_ = (pending_.empty() ? reported : 0) + 1;
      return;
    }
  }
  if (!Send(LogText(dated_line) + "\n") && pending_.empty()) dropped_ = 1;
}

// Sends what the stream takes of the record now. What it does not take at all is dropped;
// the rest of a record taken in part waits in pending_.
bool ErrorStreamLog::Send(std::string record) {
  size_t whole = record.size();
  pending_ = std::move(record);
  if (Drain()) return true;
  if (pending_.size() == whole) pending_.clear();
  return false;
}

}  // namespace vellorim
