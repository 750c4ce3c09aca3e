// Runs the tests on the scan path that VELLORIM_TEST_SCAN_PATH names (plain, 16 or 32), so
// that the readers' tests hold each path to the same cases; CMake registers those runs. A run
// on a path the processor lacks is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/byte_scan.h"

namespace vellorim::testing {
namespace {

class ScanPathEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* name = std::getenv("VELLORIM_TEST_SCAN_PATH");
    if (name == nullptr) return;
    std::string path = name;
    ScanPath chosen = path == "plain" ? ScanPath::Plain : path == "16" ? ScanPath::Vector16 : ScanPath::Vector32;
    if (!ScanPathRuns(chosen)) GTEST_SKIP() << "this processor has no " << path << "-byte scan";
    ChooseScanPath(chosen);
  }
};

[[maybe_unused]] ::testing::Environment* const kScanPath =
    ::testing::AddGlobalTestEnvironment(new ScanPathEnvironment);

}  // namespace
}  // namespace vellorim::testing
