// The configuration reader on any MIRALCON.CFG.
#include "control/read_config.h"
#include "core/diversions.h"
#include "fuzz/fuzz_door.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vellorim::testing::CallHarness& call = vellorim::fuzzing::FreshCall();
  call.WriteFile("MIRALCON.CFG", vellorim::fuzzing::BytesOf(data, size));
  vellorim::ReadConfig();
  return 0;
}
