// The rules that decide whether an entry line or a birthday line applies to a date: the
// first two bytes choose the date, the rest is the line.
#include <cstdlib>
#include <string>

#include "core/records.h"
#include "entries/entry_line.h"
#include "fuzz/fuzz_door.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vellorim::fuzzing::FreshCall();
  std::string line(vellorim::fuzzing::ChooseDate(vellorim::fuzzing::BytesOf(data, size)));
  std::string_view key = vellorim::Date.DateKey;
  if (vellorim::EntryLineApplies(line) && (line.size() < 10 || line.substr(1, 2) != key.substr(0, 2))) std::abort();
  if (vellorim::BirthdayLineApplies(line) && (line[0] != 'B' || line.substr(1, 4) != key)) std::abort();
  return 0;
}
