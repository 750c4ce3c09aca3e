// The marked reading of an entry file against the plain one: the first two bytes choose the
// date, the third how many bytes each read gives (its value modulo 8; 0: as many as asked),
// the rest is the file. On every scan path the processor runs, the one-pass marked reading
// must give exactly the lines that the plain reading gives on the plain loop and that hold a
// mark, and of those exactly the lines that apply to the date to a sink that judges them.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "entries/entry_line.h"
#include "fuzz/fuzz_door.h"
#include "platform/text_file.h"
#include "support/pieces_file.h"

namespace {

using Lines = std::vector<std::string>;

bool HoldsMark(std::string_view line, const vellorim::LineMark& mark) {
  return line.size() >= mark.column - 1 && line.substr(mark.column - 1).starts_with(mark.text);
}

// Copies each line it takes, or each line that applies to the date, when it is told to keep
// them: a line the reader moved before that would show.
struct CopyingSink : vellorim::MarkedLineSink {
  explicit CopyingSink(bool applying) : applying(applying) {}
  bool Take(std::string_view line) override {
    if (!applying || vellorim::EntryLineApplies(line)) held.push_back(line);
    return true;
  }
  void Keep() override {
    lines.insert(lines.end(), held.begin(), held.end());
    held.clear();
  }
  bool applying;
  std::vector<std::string_view> held;
  Lines lines;
};

Lines ReadMarked(const std::string& file, size_t piece, bool applying) {
  vellorim::TextFileReader reader(std::make_unique<vellorim::testing::PiecesFile>(file, piece));
  CopyingSink sink(applying);
  reader.ReadMarkedLines(vellorim::EntryLineMarks(), sink);
  return sink.lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vellorim;
  fuzzing::FreshCall();
  std::string_view rest = fuzzing::ChooseDate(fuzzing::BytesOf(data, size));
  if (rest.empty()) return 0;
  size_t piece = static_cast<uint8_t>(rest[0]) % 8;
  std::string file(rest.substr(1));
  const LineMarks marks = EntryLineMarks();

  const ScanPath kept = ChosenScanPath();
  ChooseScanPath(ScanPath::Plain);
  Lines expected_marked, expected_applying;
  TextFileReader plain(std::make_unique<testing::PiecesFile>(file, piece));
  std::string_view line;
  while (plain.NextLine(line)) {
    if (!HoldsMark(line, marks[0]) && !HoldsMark(line, marks[1])) continue;
    expected_marked.emplace_back(line);
    if (EntryLineApplies(line)) expected_applying.emplace_back(line);
  }
  for (ScanPath path : {ScanPath::Plain, ScanPath::Vector16, ScanPath::Vector32, ScanPath::Vector64}) {
    if (!ScanPathRuns(path)) continue;
    ChooseScanPath(path);
    Lines marked = ReadMarked(file, piece, false);
    Lines applying = ReadMarked(file, piece, true);
    if (marked != expected_marked || applying != expected_applying) std::abort();
  }
  ChooseScanPath(kept);
  return 0;
}
