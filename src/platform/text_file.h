// Reading a DOS text file line by line: a line ends at CR LF, a lone CR or a lone LF; a
// Ctrl-Z ends the file; a UTF-8 byte-order mark at its start is skipped; every other byte,
// NUL included, is kept as it stands. The file is read once, in large blocks, and each line
// is handed out where it lies in the block, never copied. The blocks lie in storage of the
// reader's own, large enough that the C library maps it apart from its heap: it goes back to
// the system when the reader ends, so that reading a file leaves the process's memory as it
// was (the door keeps the library from moving its threshold for that, main.cpp).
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

// What a one-pass reading hands its lines to.
class MarkedLineSink {
 public:
  virtual ~MarkedLineSink() = default;
  // A line, without its line end, where it lies in the reader's block; false ends the
  // reading. It stays where it is until Keep is called.
  virtual bool Take(std::string_view line) = 0;
  // The block is about to be reused: what is to be kept of the lines taken so far is copied
  // now. Called as well when the reading ends.
  virtual void Keep() = 0;
};

class TextFileReader {
 public:
  // path: where the file was opened, named by a failure of its reads; empty: none is named.
  explicit TextFileReader(std::unique_ptr<InputFile> file, std::string path = "");

  // The next line without its line end, valid until the next call; false at the end.
  bool NextLine(std::string_view& line);
  // Reads the rest of the file in one pass, handing the sink every line that holds either
  // mark; the lines between are passed over without being looked at one by one, and each
  // line is found with its line end in the scan for the marks.
  void ReadMarkedLines(const LineMarks& marks, MarkedLineSink& sink);

 private:
  bool Refill();
  void SkipByteOrderMark();
  void EndAt(size_t position);
  bool LineStartsAt(size_t position) const;
  void PassLineEnd();
  bool TakeLine(std::string_view& line);
  class Visitor;

  std::unique_ptr<InputFile> file_;
  std::string path_;
  std::unique_ptr<char[]> storage_;
  char* buffer_;  // storage_ aligned for fast reads
  size_t begin_;  // where the next line start is looked for; the byte before it is kept
  size_t end_;    // one past the last byte read
  uint64_t bytes_read_ = 0;
  bool at_end_ = false;
};

// Opens the file a native path names, as text. Its failures name the path.
TextFileReader OpenTextFile(const std::string& native_path);

// Opens the file a DOS name finds (dos_names.h); failure 53 when nothing matches, as when a
// file found a moment ago has gone.
TextFileReader OpenDosTextFile(std::string_view dos_name);

}  // namespace vellorim
