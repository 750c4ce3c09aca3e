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
  return {ScanPath::Vector16, ScanPath::Vector32, ScanPath::Vector64};
}

// Puts the chosen path back when a test is done with another one.
class ScanPathKept {
 public:
  ~ScanPathKept() { ChooseScanPath(kept_); }

 private:
  ScanPath kept_ = ChosenScanPath();
};

// Bytes that hold line ends, Ctrl-Z and the marks' characters thickly, or (sparse) lines
// longer than the widest vector, with room behind for the scans.
std::string ScanText(std::mt19937& random, size_t length, bool sparse) {
  const std::string_view alphabet =
      sparse ? "\r\nR04xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
             : "\r\nR04 x0R4\r\nR04 x0R4\x1a";
  std::string text;
  for (size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
  return text + std::string(kScanOverread, 'x');
}

const LineMarks kMarkCases[] = {
    {LineMark{4, "04"}, LineMark{1, "R"}},    {LineMark{1, "R"}, LineMark{4, "04"}},
    {LineMark{4, "04"}, LineMark{4, "04"}},   {LineMark{1, "R"}, LineMark{2, "0"}},
    {LineMark{15, "R0"}, LineMark{14, "4R"}},
};

// The visits of a one-pass scan, each start with its end, and where the scan stopped; the
// visitor refuses its `refuse`-th visit.
struct Visits : MarkedLineVisitor {
  explicit Visits(size_t refuse) : refuse(refuse) {}
  bool Visit(const char* start, const char* end) override {
    seen.push_back({start, end});
    return seen.size() != refuse;
  }
  size_t refuse;
  std::vector<std::pair<const char*, const char*>> seen;
  const char* stopped = nullptr;
  bool operator==(const Visits& other) const { return seen == other.seen && stopped == other.stopped; }
};

Visits VisitsOf(const char* from, const char* stop, const char* limit, const LineMarks& marks, size_t refuse) {
  Visits visits(refuse);
  visits.stopped = VisitMarked(from, stop, limit, marks, visits);
  return visits;
}

// Every vector path finds what the plain loop finds, from every start within a few vectors
// and up to every stop, so each start alignment and each tail length is met.
TEST(ByteScan, EveryVectorPathFindsWhatThePlainLoopFinds) {
  ScanPathKept kept;
  std::mt19937 random(26);
  for (int round = 0; round < 14; ++round) {
    // A line end in front, as the marked scan reads the byte before where it starts.
    const std::string text = "\n" + ScanText(random, round % 2 ? 330 : 130, round % 2 == 1);
    const char* base = text.data() + 1;
    const char* end = text.data() + text.size() - kScanOverread;
    std::vector<const char*> expected;
    std::vector<Visits> expected_visits;
    ChooseScanPath(ScanPath::Plain);
    for (const char* from = base; from < base + 70; ++from) {
      for (const char* stop = from; stop <= end; ++stop) {
        expected.push_back(FindLineEnd(from, stop));
        for (const LineMarks& marks : kMarkCases) {
          for (size_t refuse : {0, 2}) expected_visits.push_back(VisitsOf(from, stop, end, marks, refuse));
        }
      }
    }
    for (ScanPath path : VectorPathsToCompare()) {
      if (!ScanPathRuns(path)) continue;
      ChooseScanPath(path);
      size_t next = 0;
      size_t next_visits = 0;
      for (const char* from = base; from < base + 70; ++from) {
        for (const char* stop = from; stop <= end; ++stop) {
          ASSERT_EQ(FindLineEnd(from, stop), expected[next++]) << "path " << static_cast<int>(path);
          for (const LineMarks& marks : kMarkCases) {
            for (size_t refuse : {0, 2}) {
              ASSERT_TRUE(VisitsOf(from, stop, end, marks, refuse) == expected_visits[next_visits++])
                  << "path " << static_cast<int>(path) << ", from " << from - base << ", stop " << stop - base;
            }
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
  ScanPath widest = ScanPathRuns(ScanPath::Vector64)   ? ScanPath::Vector64
                    : ScanPathRuns(ScanPath::Vector32) ? ScanPath::Vector32
                                                       : ScanPath::Vector16;
  EXPECT_EQ(ChosenScanPath(), ScanPathOfThisRun().value_or(widest));
}

}  // namespace
}  // namespace vellorim::testing
