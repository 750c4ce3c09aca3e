#include "support/faults.h"

#include "core/diversions.h"

namespace vellorim::testing {

bool IsKitOp(SeamOp op) { return op >= SeamOp::KitOpen; }

const char* SeamOpName(SeamOp op) {
  static constexpr const char* kNames[kSeamOpCount] = {
      "OpenFile",           "ReadFile",        "ListDirectory", "Now",         "GetEnv",        "ReadKey",
      "WaitForInput",       "WaitForLocalKey", "KitOpen",       "KitClose",    "KitFlushInput", "KitDataReady",
      "KitCarrierDetected", "KitReadByte",     "KitWriteByte",  "KitSendText", "KitFlush",
  };
  return kNames[static_cast<size_t>(op)];
}

void Faults::Fail(SeamOp op, int call, int code, Repeat repeat) {
  // The call count is kept, so the number means calls since this object was made, not since Fail.
  Switch& of = switches_[static_cast<size_t>(op)];
  of.failing_call = call;
  of.code = code;
  of.repeat = repeat;
}

bool Faults::Strikes(SeamOp op) {
  Switch& of = switches_[static_cast<size_t>(op)];
  // Counted even with no failure set, so Calls stays right.
  int call = ++of.calls;
  if (of.failing_call == 0) return false;
  return call == of.failing_call || (of.repeat == Repeat::EveryLaterCall && call > of.failing_call);
}

void Faults::Check(SeamOp op) {
  if (Strikes(op)) throw DoorFailure(Code(op));
}

}  // namespace vellorim::testing
