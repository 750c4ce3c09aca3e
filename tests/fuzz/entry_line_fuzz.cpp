// The rules that decide whether an entry line or a birthday line applies to a date: the
// first two bytes choose the date, the rest is the line.
#include <string>

#include "entries/entry_line.h"
#include "fuzz/fuzz_door.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vellorim::fuzzing::FreshCall();
  std::string line(vellorim::fuzzing::ChooseDate(vellorim::fuzzing::BytesOf(data, size)));
  vellorim::EntryLineApplies(line);
  vellorim::BirthdayLineApplies(line);
  return 0;
}
