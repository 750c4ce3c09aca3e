// The scan path a run of the tests is held to: CMake registers the readers' tests once more
// for each name in its list of paths, with VELLORIM_TEST_SCAN_PATH set to the name.
#pragma once

#include <optional>

#include "platform/byte_scan.h"

namespace vellorim::testing {

// The path VELLORIM_TEST_SCAN_PATH names (plain, 16, 32, 64); nothing when it is unset or names
// no path.
std::optional<ScanPath> ScanPathOfThisRun();

}  // namespace vellorim::testing
