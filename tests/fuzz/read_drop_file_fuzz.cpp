// The drop-file reader, the caller profile and the time rule on any drop file: the first
// byte chooses the layout (by its remainder of 4: DOOR.SYS, CALLINFO.BBS, DOOR32.SYS,
// DORINFO1.DEF), the rest is the file.
#include <cstdlib>

#include "caller/caller_profile.h"
#include "caller/read_drop_file.h"
#include "core/diversions.h"
#include "core/records.h"
#include "fuzz/fuzz_door.h"

namespace {

// A DOOR32.SYS names its line by its comm type ("Telnet"), the others by a port of four
// characters at most.
bool FieldsAreNormalised(const vellorim::CallerInfo& caller, bool door32) {
  bool mode_known = caller.PortMode == "LOCAL" || caller.PortMode == "REMOTE";
  return mode_known && (caller.Parity == 0 || caller.Parity == 2) && (door32 || caller.PortName.size() <= 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  vellorim::testing::CallHarness& call = vellorim::fuzzing::FreshCall();
  static const char* const kNames[] = {"DOOR.SYS", "CALLINFO.BBS", "DOOR32.SYS", "DORINFO1.DEF"};
  std::string name = kNames[data[0] % 4];
  call.WriteFile(name, vellorim::fuzzing::BytesOf(data + 1, size - 1));
  try {
    // Only a DOOR32.SYS can be in the wrong format: the other layouts read any bytes.
    if (vellorim::ReadDropFile(name) != vellorim::StartupFailureKind::None) {
      if (name == "DOOR32.SYS") return 0;
      std::abort();
    }
    vellorim::DeriveCallerProfile();
    vellorim::CheckTimeLimit();
  } catch (const vellorim::DoorFailure&) {
    return 0;  // a number too large for its field ends the call with its failure code
  }
  if (!FieldsAreNormalised(vellorim::Caller, name == "DOOR32.SYS")) std::abort();
  return 0;
}
