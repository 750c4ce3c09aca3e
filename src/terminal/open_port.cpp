#include "terminal/open_port.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/diversions.h"
#include "core/read_number.h"
#include "core/records.h"
#include "platform/host.h"
#include "platform/serial_kit.h"
#include "terminal/draw_status_bar.h"
#include "terminal/operator_messages.h"
#include "terminal/serial/serial_ops.h"

namespace vellorim {
namespace {

constexpr int16_t kOneStopBit = 0;
constexpr int kNoSuchDescriptor = 9;  // the system's EBADF, as SerialOpen reports it

std::optional<std::string> Environment(const char* name) { return TheHost().GetEnv(name); }

void WarnIfMissing(const char* name) {
  std::optional<std::string> value = Environment(name);
  if (value && !value->empty()) return;
  ShowOperatorMessage(std::string("Environment variable ") + name + " is missing - SEE DOC");
}

// A DOOR32.SYS names the line itself: the port variables play no part and are not missed.
bool LineFromDropFile() { return Caller.CommType >= 0; }

// The port of a line the board handed over: what the environment names, else port 1, as
// the door needs a port above 0 to serve a caller.
int16_t HandedOverPort(int16_t port) { return port > 0 ? port : 1; }

// An environment variable as a 16-bit word, read to the nearest whole number (missing: 0).
// A value the word cannot hold ends the call as an overflow rather than wrapping into
// another port or IRQ.
int16_t EnvironmentWord(const char* name) {
  int32_t value = RoundedToNearest(ReadNumber(Environment(name).value_or("")));
  if (value < INT16_MIN || value > INT16_MAX) throw DoorFailure(failure_code::kOverflow);
  return static_cast<int16_t>(value);
}

}  // namespace

StartupFailureKind OpenPort() {
  if (!LineFromDropFile()) {
    WarnIfMissing("WCPORTID");
    WarnIfMissing("WCIRQID");
  }
  int16_t port = EnvironmentWord("WCPORTID");
  int16_t irq = EnvironmentWord("WCIRQID");
  int16_t base_address = EnvironmentWord("COMBASE");
  if (base_address > 0) port = base_address;
  if (Caller.PortMode == "LOCAL") {
    Call.PortNumber = 0;
    DrawStatusBar();
    return StartupFailureKind::None;
  }
  // A line the board handed over keeps the speed the board set.
  bool handed_over = Caller.CommHandle >= 0;
  if (handed_over) port = HandedOverPort(port);
  int16_t fossil = Config.UseFossil ? 1 : 0;
  int32_t speed = Config.UseFossil || handed_over ? 0 : RoundedToNearest(ReadNumber(Caller.PortSpeed));
  // A caller who stops taking output is as gone as one who stops typing.
  int32_t held_output_limit_s = Config.IdleSeconds;
  int error = SerialOpen(port, irq, Caller.DataBits, Caller.Parity, kOneStopBit, speed, Config.FlowControl, fossil,
                         held_output_limit_s);
  if (fossil == 1 && irq != kFossilReady) {
    Call.PortNumber = 0;
    return StartupFailureKind::FossilInitFailed;
  }
  Call.PortNumber = port;
  if (error != 0) {
    // The port number stays for the report, which sets it back to 0; the kit's text names
    // the line it could not serve, for the log.
    LogOperatorLine(SerialIdentText());
    if (handed_over && error == kNoSuchDescriptor) {
      LogOperatorLine("The board did not pass descriptor " + std::to_string(Caller.CommHandle) +
                      " (the handle in line 2 of " + Call.DropFilePath +
                      "): the board must start the door with the "
                      "caller's line open on that descriptor");
    }
    Call.PortErrorCode = error;
    return StartupFailureKind::PortError;
  }
  if (Call.PortNumber > 0) ArmCarrierLost();
  DrawStatusBar();
  return StartupFailureKind::None;
}

}  // namespace vellorim
