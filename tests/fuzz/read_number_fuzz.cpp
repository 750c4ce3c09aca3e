// ReadNumber on any text, and both ways of taking its value to a whole number.
#include "core/read_number.h"
#include "fuzz/fuzz_door.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  double value = vellorim::ReadNumber(vellorim::fuzzing::BytesOf(data, size));
  vellorim::RoundedToNearest(value);
  vellorim::RoundedDown(value);
  return 0;
}
