// The operator log's copy on standard error, which nobody may be reading: a pipe the board
// drains only once the door has ended, a stalled logger. It is written without ever blocking.
// A line that cannot be written now is dropped and counted; once the stream takes lines
// again, a line giving the count goes first. A line the stream took only in part has its
// rest sent before anything else.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "linux/owned_fd.h"

namespace vellorim {

class ErrorStreamLog {
 public:
  explicit ErrorStreamLog(int fd) : fd_(fd) {}
  ErrorStreamLog(const ErrorStreamLog&) = delete;
  ErrorStreamLog& operator=(const ErrorStreamLog&) = delete;

  // Writes the dated line as the log shows it (LogText and a line feed), or drops it.
  void Write(std::string_view dated_line);
  // The report of the lines dropped since the stream last took one, which the caller is to
  // put elsewhere (the log file) as the stream will not take it; none when none was dropped.
  std::optional<std::string> TakeDroppedNote();

 private:
  void Open();
  static std::string DroppedNote(long count);
  // Writes as much of pending_ as the stream takes now; true once all of it is gone.
  bool Drain();
  bool Send(std::string record);
  // One write of what the stream takes now, never waiting.
  ssize_t WriteNow(std::string_view bytes);

  int fd_;
  bool opened_ = false;
  int write_fd_ = -1;  // where the lines go: fd_ itself, or reopened_
  OwnedFd reopened_;   // the stream opened anew without blocking
  bool socket_ = false;
  bool shared_flags_ = false;  // fd_ written itself, O_NONBLOCK set around each write
  long dropped_ = 0;
  std::string pending_;
};

}  // namespace vellorim
