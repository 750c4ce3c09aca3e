// What the fuzz targets share. Each input must be fast, so one door directory serves the
// whole run and only the fakes and the call records are made fresh for each input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "support/call_harness.h"

namespace vellorim::fuzzing {

// The run's door directory, with a fresh fake host and kit installed and the call records
// as a new process has them (the files written by earlier inputs stay).
testing::CallHarness& FreshCall();

std::string_view BytesOf(const uint8_t* data, size_t size);

// The parts of bytes between separators; always at least `parts` parts, empty ones added.
std::vector<std::string_view> SplitInto(std::string_view bytes, char separator, size_t parts);

// Sets the chosen date, a day of the fake clock's year (2024), from the first two bytes;
// gives the bytes after them.
std::string_view ChooseDate(std::string_view bytes);

}  // namespace vellorim::fuzzing
