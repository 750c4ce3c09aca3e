// Adding lines to a month file: whatever the file holds, in whatever pieces it arrives, the
// result is the file's bytes with the new lines put in, and a line end before them where
// the file's last line (before a Ctrl-Z) had none. The first byte sets the size of the pieces.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_door.h"
#include "month_files.h"

namespace {

// The new lines hold a byte that the file is made not to hold, so they can be found again.
constexpr char kMark = '\xFE';
const std::vector<std::string> kAdded = {std::string("S01100000 Tenth ") + kMark,
                                         std::string("S01310000 Last ") + kMark,
                                         std::string("S01010000 First ") + kMark};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes = vellorim::fuzzing::BytesOf(data, size);
  size_t piece = bytes.empty() ? 1 : 1 + static_cast<unsigned char>(bytes[0]) % 64;
  std::string file(bytes.substr(bytes.empty() ? 0 : 1));
  for (char& c : file) {
    if (c == kMark) c = 'x';
  }
  std::string merged;
  vellorim::tool::MonthFileMerge merge(kAdded, [&](std::string_view out) { merged += out; });
  for (size_t at = 0; at < file.size(); at += piece) merge.Take(std::string_view(file).substr(at, piece));
  merge.Finish();

  std::string kept = merged;
  for (const std::string& line : kAdded) {
    size_t at = kept.find(line + "\r\n");
    if (at == std::string::npos) std::abort();  // every new line is there, with its line end
    kept.erase(at, line.size() + 2);
  }
  if (kept.find(kMark) != std::string::npos) std::abort();  // and only once
  // The lines of the month's end go before a Ctrl-Z, after a line end added if none was there.
  size_t end = std::min(file.find('\x1A'), file.size());
  bool line_end_added = kept == file.substr(0, end) + "\r\n" + file.substr(end);
  bool had_line_end = end == 0 || file[end - 1] == '\n' || file[end - 1] == '\r';
  if (kept != file && !(line_end_added && !had_line_end)) std::abort();
  return 0;
}
