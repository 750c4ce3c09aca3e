// Chooses the scan path of the run before any test starts: the widest the processor runs, as
// the door does, unless the run names one. A run on a path the processor lacks skips every
// test, saying why; a name that is no path fails the run, so that a path added to CMake's
// list is added here too.
#include "platform/scan_path_environment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "linux/processor.h"

namespace vellorim::testing {
namespace {

constexpr std::pair<std::string_view, ScanPath> kScanPathNames[] = {
    {"plain", ScanPath::Plain},
    {"16", ScanPath::Vector16},
    {"32", ScanPath::Vector32},
    {"64", ScanPath::Vector64},
};

const char* ScanPathVariable() { return std::getenv("VELLORIM_TEST_SCAN_PATH"); }

class ScanPathEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    UseWidestScanPath();  // as the door does
    const char* name = ScanPathVariable();
    if (name == nullptr) return;
    std::optional<ScanPath> chosen = ScanPathOfThisRun();
    if (!chosen) {
      // Not a test failure: gtest would report the tests as skipped, and ctest pass them.
      std::fprintf(stderr, "VELLORIM_TEST_SCAN_PATH=%s names no scan path\n", name);
      std::exit(EXIT_FAILURE);
    }
    if (!ScanPathRuns(*chosen)) GTEST_SKIP() << "this processor lacks the " << name << " scan path";
    ChooseScanPath(*chosen);
  }
};

[[maybe_unused]] ::testing::Environment* const kScanPath = ::testing::AddGlobalTestEnvironment(new ScanPathEnvironment);

}  // namespace

std::optional<ScanPath> ScanPathOfThisRun() {
  const char* name = ScanPathVariable();
  if (name == nullptr) return std::nullopt;
  for (const auto& [path_name, path] : kScanPathNames) {
    if (path_name == name) return path;
  }
  return std::nullopt;
}

}  // namespace vellorim::testing
