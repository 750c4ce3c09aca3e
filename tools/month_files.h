// Adding lines to a month file: every byte it holds stays as it is, the new lines go in by
// date, and the file is replaced whole.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "file_system.h"

namespace vellorim::tool {

// A line with "C" in its day flag column, which continues the entry before it.
bool IsContinuationLine(std::string_view line);

// The lines of a file as the door reads them (up to a Ctrl-Z, each cut at the door's bound):
// how many there are, and which of the candidates are among them. ToolError when it cannot.
struct FileLines {
  size_t count = 0;
  std::set<std::string> present;
};
FileLines FindLines(const std::string& path, const std::set<std::string>& candidates);

// The bytes of a month file streamed through, with new lines put in: each one (sorted by date
// and year) after the file's lines of its date and before the first entry of a later date,
// never between an entry and its continuation; those of no later date before a Ctrl-Z end mark,
// else at the end. Each new line ends with CR LF; a last line without a line end gets one
// before a new line follows it. Nothing else changes: line ends, a byte-order mark, a line of
// any length and what follows a Ctrl-Z all stay.
class MonthFileMerge {
 public:
  using Sink = std::function<void(std::string_view)>;
  MonthFileMerge(std::vector<std::string> added, Sink out);
  void Take(std::string_view bytes);
  void Finish();

 private:
  void TakeByte(char byte);
  void ReleaseStartBytes();
  void DecideLine();
  void Insert(std::string_view before_key);
  void Emit(std::string_view bytes);
  void Flush();

  std::vector<std::string> added_;
  size_t next_ = 0;  // the first new line not yet put in
  Sink out_;
  std::string pending_;      // output not yet handed to the sink
  std::string line_start_;   // the first bytes of a line while its place is being decided
  std::string start_bytes_;  // the file's first bytes while they may be a byte-order mark
  bool at_start_ = true;
  bool at_line_start_ = true;
  bool deciding_ = false;
  bool after_cr_ = false;
  bool ended_ = false;  // past a Ctrl-Z
};

// Puts the new lines into the file that the replacement is for (a new file when there is none,
// with the attributes given). ToolError when it cannot; the old file then stays.
void AddLines(FileReplacement& file, std::vector<std::string> added, const FileAttributes& for_new_file);

// Takes the first of each line given out of the file that the replacement is for, with its
// line end; every other byte stays (a second line of the same text too), and nothing past a
// Ctrl-Z end mark is looked at. Gives how many lines it took; with none the file is left as it
// was. ToolError when it cannot.
size_t RemoveLines(FileReplacement& file, const std::set<std::string>& removed);

}  // namespace vellorim::tool
