#include "platform/text_file.h"

#include <algorithm>
#include <cstring>

#include "core/diversions.h"
#include "platform/dos_names.h"

namespace vellorim {
namespace {

constexpr size_t kBlock = 128 * 1024;  // one read
// Reads into a destination aligned to a cache line copy several times faster on some machines.
constexpr size_t kAlignment = 64;
// In front of each block: the unfinished line of the block before and the byte before it.
constexpr size_t kCarryRoom = kLineLimit + kAlignment;
constexpr size_t kStorage = kAlignment + kCarryRoom + kBlock + kScanOverread;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// A mark's characters lie within the head of its line.
constexpr size_t kMarkReach = kLineHeadLength;

bool HoldsMark(std::string_view line, const LineMark& mark) {
  return line.substr(std::min(line.size(), mark.column - 1)).starts_with(mark.text);
}

}  // namespace

TextFileReader::TextFileReader(std::unique_ptr<InputFile> file, std::string path)
    : file_(std::move(file)), path_(std::move(path)), storage_(std::make_unique_for_overwrite<char[]>(kStorage)) {
  void* aligned = storage_.get();
  size_t space = kStorage;
  buffer_ = static_cast<char*>(std::align(kAlignment, kCarryRoom + kBlock + kScanOverread, aligned, space));
  begin_ = end_ = kCarryRoom;
  buffer_[begin_ - 1] = '\n';  // the file's first byte starts a line
  SkipByteOrderMark();
}

// Reads on behind what is not yet handed out; once a block is full, its unfinished end moves
// in front of the next block. False when nothing more came.
bool TextFileReader::Refill() {
  if (at_end_) return false;
  if (end_ == kCarryRoom + kBlock) {
    size_t kept = end_ - begin_ + 1;
    std::memmove(buffer_ + kCarryRoom - kept, buffer_ + begin_ - 1, kept);
    begin_ = kCarryRoom - kept + 1;
    end_ = kCarryRoom;
  }
  size_t count = 0;
  try {
    count = file_->Read(buffer_ + end_, kCarryRoom + kBlock - end_);
  } catch (const DoorFailure& failure) {
    throw DoorFailure(failure.Code(), path_);
  }
  bytes_read_ += count;
  if (bytes_read_ > kTextFileBytesLimit) throw DoorFailure(failure_code::kDeviceIoError, path_);
  if (count == 0) {
    EndAt(end_);
    return false;
  }
  end_ += count;
  std::memset(buffer_ + end_, '\n', kScanOverread);
  return true;
}

// The file ends at the position: at the end of what was read, or at a Ctrl-Z that a scan
// met, so that what follows it is never seen.
void TextFileReader::EndAt(size_t position) {
  at_end_ = true;
  end_ = position;
  begin_ = std::min(begin_, end_);
  // Line ends behind the last byte: what the scans read past it holds no mark.
  std::memset(buffer_ + end_, '\n', kScanOverread);
}

void TextFileReader::SkipByteOrderMark() {
  while (end_ - begin_ < kByteOrderMark.size() && Refill()) {
  }
  if (std::string_view(buffer_ + begin_, end_ - begin_).starts_with(kByteOrderMark)) {
    begin_ += kByteOrderMark.size();
    buffer_[begin_ - 1] = '\n';
  }
}

// A line starts after an LF, and after a CR that no LF follows. The position holds a byte.
bool TextFileReader::LineStartsAt(size_t position) const {
  char before = buffer_[position - 1];
  return before == '\n' || (before == '\r' && buffer_[position] != '\n');
}

// Moves on to just past the next line end, or to the end of what was read.
void TextFileReader::PassLineEnd() {
  const char* line_end = FindLineEnd(buffer_ + begin_, buffer_ + end_);
  if (line_end == nullptr) {
    begin_ = end_;
  } else if (*line_end == kCtrlZ) {
    EndAt(static_cast<size_t>(line_end - buffer_));
  } else {
    begin_ = static_cast<size_t>(line_end - buffer_) + 1;
  }
}

// Hands out the line that starts at begin_, reading on until its end or kLineLimit; false
// when a Ctrl-Z stands where it would start.
bool TextFileReader::TakeLine(std::string_view& line) {
  size_t scanned = 0;  // the line's first bytes, known to hold no line end
  for (;;) {
    const char* start = buffer_ + begin_;
    size_t available = end_ - begin_;
    if (const char* line_end = FindLineEnd(start + scanned, start + std::min(available, kLineLimit))) {
      line = std::string_view(start, static_cast<size_t>(line_end - start));
      if (*line_end == kCtrlZ) {
        EndAt(static_cast<size_t>(line_end - buffer_));
        begin_ = end_;
        return !line.empty();
      }
      begin_ += line.size() + 1;
      return true;
    }
    if (available >= kLineLimit || at_end_) {
      line = std::string_view(start, std::min(available, kLineLimit));
      begin_ += line.size();
      return true;
    }
    scanned = available;
    Refill();
  }
}

bool TextFileReader::NextLine(std::string_view& line) {
  for (;;) {
    if (begin_ == end_ && !Refill()) return false;
    if (LineStartsAt(begin_)) return TakeLine(line);
    PassLineEnd();
  }
}

bool TextFileReader::NextLine(std::string_view& line, const LineMarks& marks, HeadTest wanted) {
  for (;;) {
    // Positions are looked at while their marks' characters have been read.
    size_t stop = at_end_ ? end_ : std::max(begin_, end_ - kMarkReach);
    const char* found = FindMarked(buffer_ + begin_, buffer_ + stop, marks);
    if (found == nullptr) {
      begin_ = stop;
      if (!Refill() && begin_ == end_) return false;
      continue;
    }
    begin_ = static_cast<size_t>(found - buffer_);
    if (*found == kCtrlZ) {
      EndAt(begin_);
      return false;
    }
    // A position has its head in the buffer: read bytes, or the line ends behind them. A
    // Ctrl-Z among them may end the line early, which the whole line's test then finds.
    if (!LineStartsAt(begin_) || !wanted(std::string_view(found, kLineHeadLength))) {
      ++begin_;
      continue;
    }
    // The marked characters may lie beyond a line end that comes before them.
    if (!TakeLine(line)) return false;
    if (HoldsMark(line, marks[0]) || HoldsMark(line, marks[1])) return true;
  }
}

}  // namespace vellorim

namespace vellorim {

TextFileReader OpenTextFile(const std::string& native_path) {
  std::unique_ptr<InputFile> file;
  try {
    file = TheHost().OpenFile(native_path);
  } catch (const DoorFailure& failure) {
    throw DoorFailure(failure.Code(), native_path);
  }
  return TextFileReader(std::move(file), native_path);
}

TextFileReader OpenDosTextFile(std::string_view dos_name) {
  std::optional<std::string> path;
  try {
    path = FindDosFile(dos_name);
  } catch (const DoorFailure& failure) {
    throw DoorFailure(failure.Code(), std::string(dos_name));
  }
  if (!path) throw DoorFailure(failure_code::kFileNotFound, std::string(dos_name));
  return OpenTextFile(*path);
}

}  // namespace vellorim
