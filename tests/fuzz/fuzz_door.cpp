#include "fuzz/fuzz_door.h"

#include <algorithm>

#include "calendar/calendar.h"
#include "core/records.h"
#include "linux/processor.h"

namespace vellorim::fuzzing {

testing::CallHarness& FreshCall() {
  static testing::CallHarness call = [] {
    UseWidestScanPath();  // as the door does
    return testing::CallHarness{};
  }();
  call.host = testing::FakeHost{};
  call.host.root = call.root;
  call.kit = testing::FakeKit{};
  call.Install();
  return call;
}

std::string_view BytesOf(const uint8_t* data, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

std::vector<std::string_view> SplitInto(std::string_view bytes, char separator, size_t parts) {
  std::vector<std::string_view> split;
  while (split.size() + 1 < parts) {
    size_t end = bytes.find(separator);
    if (end == std::string_view::npos) break;
    split.push_back(bytes.substr(0, end));
    bytes.remove_prefix(end + 1);
  }
  split.push_back(bytes);
  // Pads with empty views; surplus separators stay in the last part.
  split.resize(parts);
  return split;
}

std::string_view ChooseDate(std::string_view bytes) {
  int value = 0;
  for (size_t i = 0; i < 2 && i < bytes.size(); ++i) value = value * 256 + static_cast<uint8_t>(bytes[i]);
  ReadSystemYear();
  // Counted from 0: bytes 1, 0 give 256, 13 September in a leap year.
  int day_of_year = value % 366;
  int month = 1;
  while (day_of_year >= DaysInMonth(month)) day_of_year -= DaysInMonth(month++);
  DescribeDate(month, day_of_year + 1);
  return bytes.substr(std::min<size_t>(2, bytes.size()));
}

}  // namespace vellorim::fuzzing
