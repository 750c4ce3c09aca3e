#include "month_files.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/diversions.h"
#include "entries/entry_columns.h"
#include "entries/entry_line.h"
#include "linux/files.h"
#include "platform/text_file.h"
#include "tool_error.h"

namespace vellorim::tool {
namespace {

constexpr char kCtrlZ = 26;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kCrLf = "\r\n";
constexpr size_t kFlushSize = 64 * 1024;

std::string_view DateKeyOf(std::string_view line) { return FieldOf(line, kDateKeyField); }

}  // namespace

bool IsContinuationLine(std::string_view line) { return DayFlagOf(line) == kContinuationFlag; }

FileLines FindLines(const std::string& path, const std::set<std::string>& candidates) {
  FileLines lines;
  try {
    TextFileReader file(linux_files::OpenFile(path), path);
    for (std::string_view line; file.NextLine(line); ++lines.count) {
      if (auto found = candidates.find(std::string(line)); found != candidates.end()) lines.present.insert(*found);
    }
  } catch (const DoorFailure& failure) {
    throw ToolError(ReadFailure(path, failure.Code()));
  }
  return lines;
}

MonthFileMerge::MonthFileMerge(std::vector<std::string> added, Sink out)
    : added_(std::move(added)), out_(std::move(out)) {
  // Columns 2 to 9 hold the date and the year, both with leading zeros.
  std::stable_sort(added_.begin(), added_.end(), [](const std::string& a, const std::string& b) {
    return ColumnsOf(a, kDateKeyField.first, kYearField.last) < ColumnsOf(b, kDateKeyField.first, kYearField.last);
  });
}

void MonthFileMerge::Take(std::string_view bytes) {
  for (char byte : bytes) TakeByte(byte);
  if (pending_.size() >= kFlushSize) Flush();
}

void MonthFileMerge::TakeByte(char byte) {
  if (ended_) {
    pending_ += byte;
    return;
  }
  if (at_start_) {
    // A byte-order mark is no part of the first line: new lines go behind it.
    start_bytes_ += byte;
    if (kByteOrderMark.starts_with(start_bytes_) && start_bytes_.size() < kByteOrderMark.size()) return;
    ReleaseStartBytes();
    return;
  }
  if (after_cr_) {
    after_cr_ = false;
    if (byte == '\n') {
      Emit("\n");
      return;
    }
  }
  if (byte == kCtrlZ) {
    Finish();
    ended_ = true;
    pending_ += byte;
    return;
  }
  if (byte == '\r' || byte == '\n') {
    if (deciding_) DecideLine();
    Emit(std::string_view(&byte, 1));
    at_line_start_ = true;
    after_cr_ = byte == '\r';
    return;
  }
  if (at_line_start_) {
    at_line_start_ = false;
    deciding_ = true;
  }
  if (!deciding_) {
    pending_ += byte;
    return;
  }
  line_start_ += byte;
  if (line_start_.size() == kDayFlagColumn) DecideLine();
}

// The file's first bytes, held while they might be a byte-order mark, once that is decided.
void MonthFileMerge::ReleaseStartBytes() {
  // Cleared before the replay below, or TakeByte would collect the same bytes again.
  at_start_ = false;
  std::string bytes = std::exchange(start_bytes_, {});
  if (bytes == kByteOrderMark) {
    Emit(bytes);
  } else {
    for (char held : bytes) TakeByte(held);
  }
}

// The first columns of a line are known (or all of it): the new lines of earlier dates go in
// front of it, unless it continues the entry before it.
void MonthFileMerge::DecideLine() {
  deciding_ = false;
  if (!IsContinuationLine(line_start_)) Insert(DateKeyOf(line_start_));
  Emit(std::exchange(line_start_, {}));
}

void MonthFileMerge::Insert(std::string_view before_key) {
  // Strictly less: a new line keyed 0305 stays back at an old 0305 line and goes in before 0309.
  for (; next_ < added_.size() && DateKeyOf(added_[next_]) < before_key; ++next_) {
    pending_.append(added_[next_]).append(kCrLf);
  }
}

void MonthFileMerge::Emit(std::string_view bytes) { pending_.append(bytes); }

void MonthFileMerge::Flush() {
  if (!pending_.empty()) out_(pending_);
  pending_.clear();
}

void MonthFileMerge::Finish() {
  if (ended_) {
    Flush();
    return;
  }
  if (at_start_) ReleaseStartBytes();
  if (deciding_) DecideLine();
  // at_line_start_ is still true for an empty file, so a new file gets no blank first line.
  if (next_ < added_.size() && !at_line_start_) Emit(kCrLf);
  at_line_start_ = true;
  Insert("\xFF");  // after every date
  Flush();
}

void AddLines(FileReplacement& file, std::vector<std::string> added, const FileAttributes& for_new_file) {
  file.Begin(for_new_file);
  MonthFileMerge merge(std::move(added), [&](std::string_view bytes) { file.Write(bytes); });
  if (file.Exists()) {
    try {
      std::unique_ptr<InputFile> old = linux_files::OpenFile(file.Target());
      std::string block(kFlushSize, '\0');
      while (size_t count = old->Read(block.data(), block.size())) merge.Take(std::string_view(block).substr(0, count));
    } catch (const DoorFailure& failure) {
      throw ToolError(ReadFailure(file.Target(), failure.Code()));
    }
  }
  merge.Finish();
  file.Commit();
}

size_t RemoveLines(FileReplacement& file, const std::set<std::string>& removed) {
  if (!file.Exists()) return 0;
  std::string bytes;
  try {
    std::unique_ptr<InputFile> old = linux_files::OpenFile(file.Target());
    std::string block(kFlushSize, '\0');
    while (size_t count = old->Read(block.data(), block.size())) bytes.append(block, 0, count);
  } catch (const DoorFailure& failure) {
    throw ToolError(ReadFailure(file.Target(), failure.Code()));
  }
  std::set<std::string> left = removed;
  std::string kept;
  size_t taken = 0, at = 0;
  size_t end_mark = std::min(bytes.find('\x1a'), bytes.size());
  while (at < end_mark) {
    size_t line_end = std::min(bytes.find_first_of("\r\n", at), end_mark);
    size_t next = line_end;
    if (next < end_mark && bytes[next] == '\r') ++next;
    if (next < end_mark && bytes[next] == '\n' && (next == line_end || bytes[line_end] == '\r')) ++next;
    if (auto found = left.find(bytes.substr(at, line_end - at)); found != left.end()) {
      left.erase(found);
      ++taken;
    } else {
      kept.append(bytes, at, next - at);
    }
    at = next;
  }
  if (taken == 0) return 0;
  kept.append(bytes, end_mark, std::string::npos);
  // Nothing left: the file the import made goes with its lines (the door reads an empty
  // month file and none alike).
  if (kept.empty()) {
    if (unlink(file.Target().c_str()) != 0)
      throw ToolError("cannot remove " + file.Target() + ": " + SystemMessage(errno));
    return taken;
  }
  file.Begin(FileAttributes{});
  file.Write(kept);
  file.Commit();
  return taken;
}

}  // namespace vellorim::tool
