// Fault injection for the fakes, after the way an embedded database tests its I/O layer: every
// seam operation counts its calls, and a switch per operation makes its call N fail, either
// that call alone or that call and every later one.
//
//   call.host.faults.Fail(SeamOp::ReadFile, 3, failure_code::kDeviceIoError);
//   call.kit.faults.Fail(SeamOp::KitSendText, 5, 0, Repeat::EveryLaterCall);  // a hang-up
//
// A failing host operation throws DoorFailure with the code, as the Linux host does on an
// error. A failing line operation meets a dropped carrier and reports it the way the kit does:
// WriteByte and SendText return false, DataReady finds no data, CarrierDetected no carrier,
// Open fails with the code (and no FOSSIL driver answers); ReadByte still gives the byte that
// had arrived. A single failing call is a brief drop; a failure that repeats keeps the carrier
// down for every operation of the kit, as when the caller hangs up. What only reports state
// (the screen, KeyboardEnded, the kit's IdentText, LineDescriptors and Watch) does not fail.
#pragma once

#include <array>
#include <cstddef>

namespace vellorim::testing {

enum class SeamOp {
  // The host's operations.
  OpenFile,
  ReadFile,
  ListDirectory,
  Now,
  GetEnv,
  ReadKey,
  WaitForInput,
  WaitForLocalKey,
  // The serial kit's operations on the line.
  KitOpen,
  KitClose,
  KitFlushInput,
  KitDataReady,
  KitCarrierDetected,
  KitReadByte,
  KitWriteByte,
  KitSendText,
  KitFlush,
};
inline constexpr size_t kSeamOpCount = static_cast<size_t>(SeamOp::KitFlush) + 1;

bool IsKitOp(SeamOp op);
const char* SeamOpName(SeamOp op);

enum class Repeat { Once, EveryLaterCall };

class Faults {
 public:
  // Makes call `call` of `op` (counted from 1) fail, and with EveryLaterCall each one after it.
  // Each operation has its own switch.
  void Fail(SeamOp op, int call, int code, Repeat repeat = Repeat::Once);
  // Counts a call of `op`; true when that call is to fail.
  bool Strikes(SeamOp op);
  // Counts a call of a host operation and throws its DoorFailure when it is to fail.
  void Check(SeamOp op);

  int Calls(SeamOp op) const { return Of(op).calls; }
  int Code(SeamOp op) const { return Of(op).code; }
  bool Repeats(SeamOp op) const { return Of(op).repeat == Repeat::EveryLaterCall; }

 private:
  struct Switch {
    int calls = 0;
    int failing_call = 0;  // 0: no call fails
    int code = 0;
    Repeat repeat = Repeat::Once;
  };
  const Switch& Of(SeamOp op) const { return switches_[static_cast<size_t>(op)]; }

  std::array<Switch, kSeamOpCount> switches_{};
};

}  // namespace vellorim::testing
