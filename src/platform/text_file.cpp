#include "platform/text_file.h"

#include <algorithm>
#include <cstring>

#include "core/diversions.h"
#include "platform/dos_names.h"

namespace vellorim {
namespace {
constexpr size_t kChunk = 64 * 1024;
constexpr char kCtrlZ = 26;
}  // namespace

TextFileReader::TextFileReader(std::unique_ptr<InputFile> file)
    : file_(std::move(file)), buffer_(kChunk) {}

bool TextFileReader::Refill() {
  if (at_end_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (buffer_.size() - end_ < kChunk) buffer_.resize(buffer_.size() + kChunk);
  size_t n = file_->Read(buffer_.data() + end_, buffer_.size() - end_);
  if (n == 0) {
    at_end_ = true;
    return false;
  }
  // A Ctrl-Z ends the file: what follows it is never seen.
  char* first = buffer_.data() + end_;
  char* stop = std::find(first, first + n, kCtrlZ);
  end_ += static_cast<size_t>(stop - first);
  if (stop != first + n) at_end_ = true;
  return true;
}

bool TextFileReader::NextLine(std::string_view& line) {
  if (skip_line_feed_) {
    if (begin_ == end_) Refill();
    if (begin_ < end_ && buffer_[begin_] == '\n') ++begin_;
    skip_line_feed_ = false;
  }
  size_t scanned = begin_;
  for (;;) {
    const char* base = buffer_.data();
    const char* hit = std::find_if(base + scanned, base + end_,
                                   [](char c) { return c == '\r' || c == '\n'; });
    size_t position = static_cast<size_t>(hit - base);
    if (position < end_) {
      line = std::string_view(base + begin_, position - begin_);
      skip_line_feed_ = *hit == '\r';
      begin_ = position + 1;
      return true;
    }
    scanned = end_ - begin_;
    if (!Refill()) break;
  }
  if (begin_ == end_) return false;
  // A last line without a line end is still a line.
  line = std::string_view(buffer_.data() + begin_, end_ - begin_);
  begin_ = end_;
  return true;
}

}  // namespace vellorim

namespace vellorim {

TextFileReader OpenTextFile(const std::string& native_path) {
  return TextFileReader(TheHost().OpenFile(native_path));
}

TextFileReader OpenDosTextFile(std::string_view dos_name) {
  std::optional<std::string> path = FindDosFile(dos_name);
  if (!path) throw DoorFailure(failure_code::kFileNotFound);
  return OpenTextFile(*path);
}

}  // namespace vellorim
