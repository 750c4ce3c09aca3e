// The marked reading of an entry file against the plain one: the first two bytes choose the
// date, the third how many bytes each read gives (its value modulo 8; 0: as many as asked),
// the rest is the file. On every scan path the processor runs, the marked reading must give
// exactly the lines that the plain reading gives on the plain loop and that hold a mark, and
// with the test of a line's first columns, of those exactly the lines that apply to the date.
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
    Lines marked, applying;
    TextFileReader every(std::make_unique<testing::PiecesFile>(file, piece));
    while (every.NextLine(line, marks, [](std::string_view) { return true; })) marked.emplace_back(line);
    TextFileReader judged(std::make_unique<testing::PiecesFile>(file, piece));
    while (judged.NextLine(line, marks, EntryColumnsApply)) {
      if (EntryLineApplies(line)) applying.emplace_back(line);
    }
    if (marked != expected_marked || applying != expected_applying) std::abort();
  }
  ChooseScanPath(kept);
  return 0;
}
