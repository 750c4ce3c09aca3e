// The drop-file reader and the caller profile on any drop file: the first byte chooses the
// layout (even DOOR.SYS, odd CALLINFO.BBS), the rest is the file.
#include <cstdlib>

#include "caller/caller_profile.h"
#include "core/records.h"
#include "caller/read_drop_file.h"
#include "core/diversions.h"
#include "fuzz/fuzz_door.h"

namespace {

bool FieldsAreNormalised(const vellorim::CallerInfo& caller) {
  bool mode_known = caller.PortMode == "LOCAL" || caller.PortMode == "REMOTE";
  return mode_known && (caller.Parity == 0 || caller.Parity == 2) && caller.PortName.size() <= 4;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  vellorim::testing::CallHarness& call = vellorim::fuzzing::FreshCall();
  std::string name = data[0] % 2 == 0 ? "DOOR.SYS" : "CALLINFO.BBS";
  call.WriteFile(name, vellorim::fuzzing::BytesOf(data + 1, size - 1));
  try {
    // Only a DOOR32.SYS can be in the wrong format: these two layouts read any bytes.
    if (vellorim::ReadDropFile(name) != vellorim::StartupFailureKind::None) std::abort();
    vellorim::DeriveCallerProfile();
  } catch (const vellorim::DoorFailure&) {
    return 0;  // a number too large for its field ends the call with its failure code
  }
  if (!FieldsAreNormalised(vellorim::Caller)) std::abort();
  return 0;
}
