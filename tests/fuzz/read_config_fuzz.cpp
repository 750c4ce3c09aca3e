// The configuration reader on any MIRALCON.CFG.
#include <cstdlib>

#include "control/read_config.h"
#include "fuzz/fuzz_door.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vellorim::testing::CallHarness& call = vellorim::fuzzing::FreshCall();
  call.WriteFile("MIRALCON.CFG", vellorim::fuzzing::BytesOf(data, size));
  vellorim::ReadConfig();
  const vellorim::DoorConfig& config = vellorim::Config;
  bool flow_known = config.FlowControl >= 0 && config.FlowControl <= 2;
  // A data path ends in its separator: a backslash for a DOS path, "/" for a Linux one.
  const std::string& path = config.DataPath;
  bool path_ends_in_separator = path.empty() || path.back() == (path.front() == '/' ? '/' : '\\');
  if (!flow_known || !path_ends_in_separator || (config.UseFossil && config.FlowControl != 2)) std::abort();
  return 0;
}
