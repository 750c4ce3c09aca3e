#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/diversions.h"
#include "support/call_harness.h"
#include "support/pieces_file.h"

namespace vellorim::testing {
namespace {

using Lines = std::vector<std::string>;

// A device that never ends: NUL bytes for ever.
class EndlessFile : public InputFile {
 public:
  size_t Read(char* buffer, size_t size) override {
    std::memset(buffer, 0, size);
    return size;
  }
};

Lines LinesOf(const std::string& bytes, size_t piece = 0) {
  TextFileReader reader(std::make_unique<PiecesFile>(bytes, piece), "pieces");
  Lines lines;
  std::string_view line;
  while (reader.NextLine(line)) lines.emplace_back(line);
  return lines;
}

// A sink that holds the lines where they lie until it is told to keep them, as the search
// does, and then copies them.
struct KeepingSink : MarkedLineSink {
  bool Take(std::string_view line) override {
    held.push_back(line);
    return lines.size() + held.size() != most;
  }
  void Keep() override {
    lines.insert(lines.end(), held.begin(), held.end());
    held.clear();
  }
  size_t most = 0;  // lines taken before the sink ends the reading; 0: no end
  std::vector<std::string_view> held;
  Lines lines;
};

Lines MarkedLinesOf(const std::string& bytes, const LineMarks& marks, size_t piece = 0, size_t most = 0) {
  TextFileReader reader(std::make_unique<PiecesFile>(bytes, piece), "pieces");
  KeepingSink sink;
  sink.most = most;
  reader.ReadMarkedLines(marks, sink);
  EXPECT_TRUE(sink.held.empty()) << "lines left unkept";
  return sink.lines;
}

bool HoldsMark(const std::string& line, const LineMark& mark) {
  return line.size() >= mark.column - 1 + mark.text.size() &&
         line.compare(mark.column - 1, mark.text.size(), mark.text) == 0;
}

struct LinesCase {
  const char* what;
  std::string bytes;
  Lines lines;
};

const std::string kBlank64KiB(kLineLimit, ' ');

const LinesCase kLineCases[] = {
    {"CR LF", "a\r\nb\r\n", {"a", "b"}},
    {"lone LF", "a\nb\n", {"a", "b"}},
    {"lone CR", "a\rb\r", {"a", "b"}},
    {"empty lines between CR LF", "a\r\n\r\nb", {"a", "", "b"}},
    {"LF then CR", "a\n\rb", {"a", "", "b"}},
    {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
    {"empty file", "", {}},
    {"no final line end", "first\r\nlast", {"first", "last"}},
    {"Ctrl-Z ends the file",
     "a\r\nb\x1a"
     "c\r\nd\r\n",
     {"a", "b"}},
    {"Ctrl-Z first",
     "\x1a"
     "a",
     {}},
    {"Ctrl-Z after CR", "a\r\x1a\nb", {"a"}},
    {"Ctrl-Z at a line start", "a\r\n\x1a\r\nb", {"a"}},
    {"Ctrl-Z past the bound of a line", kBlank64KiB + "x\x1a\r\nz", {kBlank64KiB}},
    {"other bytes stay", std::string("n\0l\xff\x01\r\n", 7), {std::string("n\0l\xff\x01", 5)}},
    {"byte-order mark skipped",
     "\xEF\xBB\xBF"
     "a\r\nb",
     {"a", "b"}},
    {"byte-order mark alone", "\xEF\xBB\xBF", {}},
    {"byte-order mark before a line end", "\xEF\xBB\xBF\r\nb", {"", "b"}},
    {"half a byte-order mark stays", "\xEF\xBB", {"\xEF\xBB"}},
    {"byte-order mark later stays",
     "a\r\n\xEF\xBB\xBF"
     "b",
     {"a",
      "\xEF\xBB\xBF"
      "b"}},
    {"line of the bound kept", kBlank64KiB + "\r\nz", {kBlank64KiB, "z"}},
    {"longer line cut at the bound", kBlank64KiB + "rest\r\nz", {kBlank64KiB, "z"}},
    {"cut just before its CR LF", kBlank64KiB + "x\r\nz", {kBlank64KiB, "z"}},
    {"cut line without a line end", kBlank64KiB + "rest", {kBlank64KiB}},
};

TEST(TextFile, GivesTheLinesOfEveryLineEndHoweverTheReadsAreCut) {
  for (const LinesCase& c : kLineCases) {
    for (size_t piece : {0, 1, 2, 3, 7})
      EXPECT_EQ(LinesOf(c.bytes, piece), c.lines) << c.what << ", reads of " << piece;
  }
}

TEST(TextFile, ReadsARealFileAcrossItsBlocks) {
  CallHarness call;
  call.Install();
  // The CR LF after the second line straddles the first block's end, 128 KiB in.
  const std::string first(65535, 'a');
  const std::string second(131071 - 65540, 'b');
  const std::string third(100'000, 'c');
  call.WriteFile("FILE.TXT", "\xEF\xBB\xBF" + first + "\r\n" + second + "\r\n" + third + "\n" + third + "\r\nz");
  TextFileReader reader = OpenTextFile("FILE.TXT");
  Lines lines;
  std::string_view line;
  while (reader.NextLine(line)) lines.emplace_back(line);
  EXPECT_EQ(lines, (Lines{first, second, third.substr(0, kLineLimit), third.substr(0, kLineLimit), "z"}));
}

TEST(TextFile, ATenMegabyteLineIsReadToTheBoundAndTheNextLineFollows) {
  std::string bytes = "B07041900 " + std::string(10'000'000, 'x') + "\r\nB07041900 After\r\n";
  EXPECT_EQ(LinesOf(bytes), (Lines{bytes.substr(0, kLineLimit), "B07041900 After"}));
}

// A device that never ends fails as an I/O error once the bound of a text file is read.
TEST(TextFile, AFileThatNeverEndsFailsAsAnIoError) {
  TextFileReader reader(std::make_unique<EndlessFile>(), "endless");
  std::string_view line;
  ASSERT_TRUE(reader.NextLine(line));
  EXPECT_EQ(line, std::string(kLineLimit, '\0'));
  try {
    reader.NextLine(line);
    ADD_FAILURE() << "the reading ended";
  } catch (const DoorFailure& failure) {
    EXPECT_EQ(failure.Code(), failure_code::kDeviceIoError);
  }
}

// Text of many short lines with every line end, most of them holding a mark, or all of a
// mark but its last character, at and beside their starts; a few overlong lines; a Ctrl-Z
// near the end.
std::string MixedText(unsigned seed) {
  std::mt19937 random(seed);
  const std::string_view ends[] = {"\r\n", "\r", "\n", "\r\n"};
  // A line starts with a mark, a mark but its last character, or a mark one column off; a
  // day mark in column 4 or, as far as a mark may lie, in column 15.
  const std::string_view heads[] = {
      "B0704", "R", "B070", "xB0704", "0704", "B07", "x", "", "xxxxxxxxxxB0704", "xxxxxxxxxxxB0704", "xxxxxxxxxxxB070"};
  const std::string_view pieces[] = {"R", "04", "0", "4", "x", " ", "B07", "\r", "\n"};
  const std::string_view long_line_alphabet = "R04 x";
  std::string text = seed % 2 ? "\xEF\xBB\xBF" : "";
  while (text.size() < 1'000'000) {
    if (random() % 5000 == 0) {
      size_t length = kLineLimit + random() % 9000 - 4000;
      for (size_t i = 0; i < length; ++i) text += long_line_alphabet[random() % long_line_alphabet.size()];
    } else {
      text += heads[random() % std::size(heads)];
      for (size_t count = random() % 4; count > 0; --count) text += pieces[random() % std::size(pieces)];
    }
    text += ends[random() % 4];
  }
  text +=
      "R\x1a"
      "R0404\r\n";
  return text;
}

// The marked reading gives exactly the lines that hold a mark, in order, whatever lies
// between them and wherever the reads and the blocks end: read sizes prime to each other
// cut the text at every offset from a line start.
TEST(TextFile, MarkedReadingGivesTheLinesThatHoldAMark) {
  const LineMarks mark_pairs[] = {{LineMark{4, "04"}, LineMark{1, "R"}}, {LineMark{15, "04"}, LineMark{4, "04"}}};
  for (unsigned seed : {1u, 2u, 3u}) {
    std::string text = MixedText(seed);
    for (const LineMarks& marks : mark_pairs) {
      Lines expected;
      for (const std::string& line : LinesOf(text)) {
        if (HoldsMark(line, marks[0]) || HoldsMark(line, marks[1])) expected.push_back(line);
      }
      ASSERT_GT(expected.size(), 5'000u);
      for (size_t piece : {0, 1, 2, 3, 7, 61, 4093, 65536}) {
        EXPECT_EQ(MarkedLinesOf(text, marks, piece), expected)
            << "seed " << seed << ", marks in column " << marks[0].column << ", reads of " << piece;
      }
    }
  }
}

TEST(TextFile, MarkedReadingOfShortAndEdgeCases) {
  const LineMarks day = {LineMark{4, "04"}, LineMark{4, "04"}};
  const LinesCase cases[] = {
      {"a mark in the first line", "B0704 x\r\nB0705 y", {"B0704 x"}},
      {"after a byte-order mark",
       "\xEF\xBB\xBF"
       "B0704",
       {"B0704"}},
      {"a mark cut by the file's end", "B0705\r\nB070", {}},
      {"a mark across a line end", "B07\r\n04", {}},
      {"a mark past a CR LF", "x\r\nB0704\rB0704\nB0704", {"B0704", "B0704", "B0704"}},
      {"a mark inside a line", "xxxx04 and B0704", {}},
      {"a mark behind a Ctrl-Z", "B0704\x1a\r\nB0704", {"B0704"}},
      {"a Ctrl-Z at a line start",
       "B0704\r\n\x1a"
       "B0704",
       {"B0704"}},
      {"a Ctrl-Z in a line without a mark", "x\x1a\r\nB0704", {}},
      {"a Ctrl-Z past the bound of a marked line",
       "B0704" + kBlank64KiB + "\x1a\r\nB0704",
       {("B0704" + kBlank64KiB).substr(0, kLineLimit)}},
      {"a Ctrl-Z in a long line without a mark", "x" + kBlank64KiB + "x\x1a\r\nB0704", {}},
  };
  for (const LinesCase& c : cases) {
    for (size_t piece : {0, 1, 5})
      EXPECT_EQ(MarkedLinesOf(c.bytes, day, piece), c.lines) << c.what << ", reads of " << piece;
  }
}

// A sink that has had enough ends the reading: nothing more is read into it.
TEST(TextFile, MarkedReadingEndsWhenTheSinkHasEnough) {
  const LineMarks day = {LineMark{4, "04"}, LineMark{4, "04"}};
  for (size_t piece : {0, 1, 3}) {
    EXPECT_EQ(MarkedLinesOf("B0704 a\r\nB0704 b\r\nx\r\nB0704 c\r\n", day, piece, 2), (Lines{"B0704 a", "B0704 b"}))
        << "reads of " << piece;
  }
}

}  // namespace
}  // namespace vellorim::testing
