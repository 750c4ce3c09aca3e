// The entry search and the display of what it found: the first two bytes choose the date,
// the rest holds the birthday file, the local file and the month file, in this order,
// separated by a 0x1E byte. No paging, so each display runs to its end. Every scan path the
// processor runs must show the caller exactly what the plain loop shows.
#include <cstdlib>
#include <string>

#include "core/records.h"
#include "entries/run_display.h"
#include "entries/search_entries.h"
#include "fuzz/fuzz_door.h"
#include "platform/byte_scan.h"

namespace {

// What every search leaves: at most 75 counted entries per entry-file table, the slot behind
// them empty unless the table is full; at most 100 users.
bool TablesHoldTheirBounds() {
  using namespace vellorim;
  for (Category category : kEntryCategories) {
    const CategoryTable& table = Entries.Table(category);
    if (table.Count < 0 || table.Count > kTableBound) return false;
    if (table.Count < kTableBound && !table.Slots[table.Count].empty()) return false;
  }
  return Entries.UserBirthdays.Count >= 0 && Entries.UserBirthdays.Count <= 100;
}

// What the caller received from two displays in a row on one scan path; the second search
// starts from what the first left behind (the table of the last entry, the listing order).
std::string DisplaysOn(vellorim::ScanPath path, const uint8_t* data, size_t size) {
  using namespace vellorim;
  ChooseScanPath(path);
  testing::CallHarness& call = fuzzing::FreshCall();
  std::string_view files = fuzzing::ChooseDate(fuzzing::BytesOf(data, size));
  std::vector<std::string_view> parts = fuzzing::SplitInto(files, '\x1e', 3);
  call.WriteFile(Config.BirthdayFile, parts[0]);
  call.WriteFile(Config.LocalFile, parts[1]);
  call.WriteFile(MonthFileName(), parts[2]);
  for (int search = 0; search < 2; ++search) {
    RunDisplay();
    if (!TablesHoldTheirBounds()) std::abort();
  }
  return call.kit.sent;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vellorim;
  const ScanPath kept = ChosenScanPath();
  const std::string plain = DisplaysOn(ScanPath::Plain, data, size);
  for (ScanPath path : {ScanPath::Vector16, ScanPath::Vector32, ScanPath::Vector64}) {
    if (ScanPathRuns(path) && DisplaysOn(path, data, size) != plain) std::abort();
  }
  ChooseScanPath(kept);
  return 0;
}
