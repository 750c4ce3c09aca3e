// Reading a DOS text file line by line: a line ends at CR LF, a lone CR or a lone LF;
// a Ctrl-Z ends the file; every other byte, NUL included, is kept as it stands.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace vellorim {

class TextFileReader {
 public:
  explicit TextFileReader(std::unique_ptr<InputFile> file);

  // The next line without its line end, valid until the next call; false at the end.
  bool NextLine(std::string_view& line);

 private:
  bool Refill();

  std::unique_ptr<InputFile> file_;
  std::vector<char> buffer_;
  size_t begin_ = 0;  // first byte not yet handed out
  size_t end_ = 0;    // one past the last byte read
  bool at_end_ = false;
  bool skip_line_feed_ = false;  // the previous line ended with CR
};

// Opens the file a native path names, as text.
TextFileReader OpenTextFile(const std::string& native_path);

// Opens the file a DOS name finds (dos_names.h); failure 53 when nothing matches, as when a
// file found a moment ago has gone.
TextFileReader OpenDosTextFile(std::string_view dos_name);

}  // namespace vellorim
