// Runs the tests on the widest scan path the processor runs, as the door does, or on the one
// that VELLORIM_TEST_SCAN_PATH names (plain, 16, 32 or 64), so that the readers' tests hold
// each path to the same cases; CMake registers those runs. A run on a path the processor
// lacks is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "linux/processor.h"
#include "platform/byte_scan.h"

namespace vellorim::testing {
namespace {

class ScanPathEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    UseWidestScanPath();
    const char* name = std::getenv("VELLORIM_TEST_SCAN_PATH");
    if (name == nullptr) return;
    std::string path = name;
    ScanPath chosen = path == "plain" ? ScanPath::Plain
                      : path == "16"  ? ScanPath::Vector16
                      : path == "32"  ? ScanPath::Vector32
                                      : ScanPath::Vector64;
    if (!ScanPathRuns(chosen)) GTEST_SKIP() << "this processor has no " << path << "-byte scan";
    ChooseScanPath(chosen);
  }
};

[[maybe_unused]] ::testing::Environment* const kScanPath =
    ::testing::AddGlobalTestEnvironment(new ScanPathEnvironment);

}  // namespace
}  // namespace vellorim::testing
