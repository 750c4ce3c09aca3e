#include "platform/text_file.h"

#include <algorithm>
#include <cstring>

#include "core/diversions.h"
#include "platform/dos_names.h"

namespace vellorim {
namespace {

// One read: a size that reads the bench's files as fast as any (search_entries_bench times
// 64 KiB to 1 MiB), whose copy stays in the processor's second-level cache for the scan.
constexpr size_t kBlock = 256 * 1024;
// Reads into a destination aligned to a cache line copy several times faster on some machines.
constexpr size_t kAlignment = 64;
// In front of each block: the unfinished line of the block before and the byte before it.
constexpr size_t kCarryRoom = kLineLimit + kAlignment;
constexpr size_t kStorage = kAlignment + kCarryRoom + kBlock + kScanOverread;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// A mark's characters lie within the first bytes of its line (columns 1 to 16).
constexpr size_t kMarkReach = 16;

// A character or two, compared one by one: a call of memcmp would cost more than they do.
bool HoldsMark(std::string_view line, const LineMark& mark) {
  size_t at = mark.column - 1;
  if (line.size() < at + mark.text.size() || line[at] != mark.text[0]) return false;
  return mark.text.size() == 1 || line[at + 1] == mark.text[1];
}

// The marked characters may lie beyond a line end that comes before them.
bool HoldsEither(std::string_view line, const LineMarks& marks) {
  return HoldsMark(line, marks[0]) || HoldsMark(line, marks[1]);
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

// Takes the lines of a one-pass scan of what has been read: each that starts at a marked
// position goes to the sink, cut at kLineLimit, unless its end has not been read yet.
class TextFileReader::Visitor : public MarkedLineVisitor {
 public:
  Visitor(TextFileReader& reader, const LineMarks& marks, MarkedLineSink& sink)
      : reader_(reader), marks_(marks), sink_(sink) {}

  bool Visit(const char* start, const char* end) override {
    TextFileReader& reader = reader_;
    size_t position = static_cast<size_t>(start - reader.buffer_);
    if (!reader.LineStartsAt(position)) return true;
    size_t available = reader.end_ - position;
    if (end == nullptr && available < kLineLimit && !reader.at_end_) {
      outcome_ = Outcome::NeedsMore;  // read on and look at this line again
      return false;
    }
    std::string_view line(start, std::min(end != nullptr ? static_cast<size_t>(end - start) : available, kLineLimit));
    // The scan found a mark's characters where they lie: in the line, unless it is short.
    bool marked = line.size() >= kMarkReach || HoldsEither(line, marks_);
    if (marked && !sink_.Take(line)) {
      outcome_ = Outcome::SinkDone;
      return false;
    }
    if (end != nullptr && *end == kCtrlZ) {
      outcome_ = Outcome::FileEnds;
      reader.EndAt(static_cast<size_t>(end - reader.buffer_));
      return false;
    }
    return true;
  }

  enum class Outcome { Passed, NeedsMore, SinkDone, FileEnds };
  Outcome outcome_ = Outcome::Passed;

 private:
  TextFileReader& reader_;
  const LineMarks& marks_;
  MarkedLineSink& sink_;
};

void TextFileReader::ReadMarkedLines(const LineMarks& marks, MarkedLineSink& sink) {
  for (;;) {
    // Positions are looked at while their marks' characters have been read.
    size_t stop = at_end_ ? end_ : std::max(begin_, end_ - kMarkReach);
    Visitor visitor(*this, marks, sink);
    const char* stopped = VisitMarked(buffer_ + begin_, buffer_ + stop, buffer_ + end_, marks, visitor);
    sink.Keep();  // the block may move from here on
    switch (visitor.outcome_) {
      case Visitor::Outcome::SinkDone:
      case Visitor::Outcome::FileEnds: return;
      case Visitor::Outcome::NeedsMore: {
        // A marked line whose end has not been read: read on to it, then scan on behind it.
        begin_ = static_cast<size_t>(stopped - buffer_);
        std::string_view line;
        if (!TakeLine(line)) return;
        bool more = !HoldsEither(line, marks) || sink.Take(line);
        sink.Keep();
        if (!more) return;
        break;
      }
      case Visitor::Outcome::Passed:
        if (stopped != nullptr) {  // a Ctrl-Z between the lines
          EndAt(static_cast<size_t>(stopped - buffer_));
          return;
        }
        begin_ = stop;
        if (!Refill() && begin_ == end_) return;
        break;
    }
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
