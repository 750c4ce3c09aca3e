#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/call_harness.h"

namespace vellorim::testing {
namespace {

std::vector<std::string> LinesOf(const std::string& bytes) {
  CallHarness call;
  call.Install();
  call.WriteFile("FILE.TXT", bytes);
  TextFileReader reader = OpenTextFile("FILE.TXT");
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.NextLine(line)) lines.emplace_back(line);
  return lines;
}

using Lines = std::vector<std::string>;

TEST(TextFile, LineEndsOfDosAndLinuxAndLoneCarriageReturns) {
  EXPECT_EQ(LinesOf("a\r\nb\r\n"), (Lines{"a", "b"}));
  EXPECT_EQ(LinesOf("a\nb\n"), (Lines{"a", "b"}));
  EXPECT_EQ(LinesOf("a\rb\r"), (Lines{"a", "b"}));
  EXPECT_EQ(LinesOf("a\r\n\r\nb"), (Lines{"a", "", "b"}));
  EXPECT_EQ(LinesOf("a\n\rb"), (Lines{"a", "", "b"}));
  EXPECT_EQ(LinesOf(""), Lines{});
  EXPECT_EQ(LinesOf("last"), (Lines{"last"}));
}

TEST(TextFile, CtrlZEndsTheFileAndOtherBytesStay) {
  EXPECT_EQ(LinesOf("a\r\nb\x1a" "c\r\nd\r\n"), (Lines{"a", "b"}));
  EXPECT_EQ(LinesOf("\x1a" "a"), Lines{});
  EXPECT_EQ(LinesOf(std::string("n\0l\xff\x01\r\n", 7)), (Lines{std::string("n\0l\xff\x01", 5)}));
}

TEST(TextFile, LinesLongerThanTheBufferAndCrLfAcrossItsEdge) {
  std::string long_line(1'000'000, 'x');
  EXPECT_EQ(LinesOf(long_line + "\r\nshort"), (Lines{long_line, "short"}));
  std::string edge(64 * 1024 - 1, 'y');
  EXPECT_EQ(LinesOf(edge + "\r\nz\r\n"), (Lines{edge, "z"}));
}

}  // namespace
}  // namespace vellorim::testing
