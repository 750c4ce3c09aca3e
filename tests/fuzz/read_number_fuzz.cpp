// ReadNumber on any text, and both ways of taking its value to a whole number.
#include <cmath>
#include <cstdlib>

#include "core/read_number.h"
#include "fuzz/fuzz_door.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  double value = vellorim::ReadNumber(vellorim::fuzzing::BytesOf(data, size));
  if (std::isnan(value)) std::abort();  // text always reads as a number, 0 at the least
  if (vellorim::RoundedDown(value) > vellorim::RoundedToNearest(value)) std::abort();
  return 0;
}
