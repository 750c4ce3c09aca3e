// Reading a DOS text file line by line: a line ends at CR LF, a lone CR or a lone LF; a
// Ctrl-Z ends the file; a UTF-8 byte-order mark at its start is skipped; every other byte,
// NUL included, is kept as it stands. The file is read once, in large blocks, and each line
// is handed out where it lies in the block, never copied.
//
// Memory stays the same whatever a file holds: a line longer than kLineLimit is read as its
// first kLineLimit characters and the rest up to its line end is passed over, and a file that
// goes on past kTextFileBytesLimit (one that keeps growing) fails as an I/O error.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/byte_scan.h"
#include "platform/host.h"

namespace vellorim {

inline constexpr size_t kLineLimit = 64 * 1024;
inline constexpr uint64_t kTextFileBytesLimit = uint64_t{1} << 30;
inline constexpr size_t kLineHeadLength = 16;

class TextFileReader {
 public:
  // path: where the file was opened, named by a failure of its reads; empty: none is named.
  explicit TextFileReader(std::unique_ptr<InputFile> file, std::string path = "");

  // The next line without its line end, valid until the next call; false at the end.
  bool NextLine(std::string_view& line);
  // The same for the next line that holds either mark and whose first kLineHeadLength bytes,
  // as they lie in the file (past the line's end too), pass `wanted`; the lines before it
  // are passed over without being looked at one by one, or cut out.
  using HeadTest = bool (*)(std::string_view head);
  bool NextLine(std::string_view& line, const LineMarks& marks, HeadTest wanted);

 private:
  bool Refill();
  void SkipByteOrderMark();
  void EndAt(size_t position);
  bool LineStartsAt(size_t position) const;
  void PassLineEnd();
  bool TakeLine(std::string_view& line);

  std::unique_ptr<InputFile> file_;
  std::string path_;
  std::unique_ptr<char[]> storage_;
  char* buffer_;      // storage_ aligned for fast reads
  size_t begin_;      // where the next line start is looked for; the byte before it is kept
  size_t end_;        // one past the last byte read
  uint64_t bytes_read_ = 0;
  bool at_end_ = false;
};

// Opens the file a native path names, as text. Its failures name the path.
TextFileReader OpenTextFile(const std::string& native_path);

// Opens the file a DOS name finds (dos_names.h); failure 53 when nothing matches, as when a
// file found a moment ago has gone.
TextFileReader OpenDosTextFile(std::string_view dos_name);

}  // namespace vellorim
