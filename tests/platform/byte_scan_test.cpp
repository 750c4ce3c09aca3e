#include "platform/byte_scan.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/scan_path_environment.h"

namespace vellorim::testing {
namespace {

// The vector paths to hold to the plain loop: the run's own one when the run chose one.
std::vector<ScanPath> VectorPathsToCompare() {
  std::optional<ScanPath> run = ScanPathOfThisRun();
  if (run) return run == ScanPath::Plain ? std::vector<ScanPath>{} : std::vector<ScanPath>{*run};
  return {ScanPath::Vector16, ScanPath::Vector32};
}

// Puts the chosen path back when a test is done with another one.
class ScanPathKept {
 public:
  ~ScanPathKept() { ChooseScanPath(kept_); }

 private:
  ScanPath kept_ = ChosenScanPath();
};

// Bytes that hold line ends, Ctrl-Z and the marks' characters thickly, with room behind for
// the scans.
std::string ScanText(std::mt19937& random, size_t length) {
  const std::string_view alphabet = "\r\nR04 x0R4\r\nR04 x0R4\x1a";
  std::string text;
  for (size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
  return text + std::string(kScanOverread, 'x');
}

const LineMarks kMarkCases[] = {
    {LineMark{4, "04"}, LineMark{1, "R"}},
    {LineMark{1, "R"}, LineMark{4, "04"}},
    {LineMark{4, "04"}, LineMark{4, "04"}},
    {LineMark{1, "R"}, LineMark{2, "0"}},
    {LineMark{15, "R0"}, LineMark{14, "4R"}},
};

// Every vector path finds what the plain loop finds, from every start within a few vectors
// and up to every stop, so each start alignment and each tail length is met.
TEST(ByteScan, EveryVectorPathFindsWhatThePlainLoopFinds) {
  ScanPathKept kept;
  std::mt19937 random(26);
  for (int round = 0; round < 20; ++round) {
    // A line end in front, as the marked scan reads the byte before where it starts.
    const std::string text = "\n" + ScanText(random, 130);
    const char* base = text.data() + 1;
    const char* end = text.data() + text.size() - kScanOverread;
    std::vector<const char*> expected;
    ChooseScanPath(ScanPath::Plain);
    for (const char* from = base; from < base + 70; ++from) {
      for (const char* stop = from; stop <= end; ++stop) {
        expected.push_back(FindLineEnd(from, stop));
        for (const LineMarks& marks : kMarkCases) expected.push_back(FindMarked(from, stop, marks));
      }
    }
    for (ScanPath path : VectorPathsToCompare()) {
      if (!ScanPathRuns(path)) continue;
      ChooseScanPath(path);
      size_t next = 0;
      for (const char* from = base; from < base + 70; ++from) {
        for (const char* stop = from; stop <= end; ++stop) {
          ASSERT_EQ(FindLineEnd(from, stop), expected[next++]) << "path " << static_cast<int>(path);
          for (const LineMarks& marks : kMarkCases) {
            ASSERT_EQ(FindMarked(from, stop, marks), expected[next++])
                << "path " << static_cast<int>(path) << ", from " << from - base << ", stop " << stop - base;
          }
        }
      }
    }
  }
}

// Unless a run of the tests chose a path, the widest the processor runs is taken.
TEST(ByteScan, TheWidestPathThatRunsIsTaken) {
  ASSERT_TRUE(ScanPathRuns(ScanPath::Plain));
  ASSERT_TRUE(ScanPathRuns(ScanPath::Vector16));
  ScanPath widest = ScanPathRuns(ScanPath::Vector32) ? ScanPath::Vector32 : ScanPath::Vector16;
  EXPECT_EQ(ChosenScanPath(), ScanPathOfThisRun().value_or(widest));
}

}  // namespace
}  // namespace vellorim::testing
