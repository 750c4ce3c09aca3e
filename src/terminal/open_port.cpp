#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "caller/caller_profile.h"
#include "core/diversions.h"
#include "core/read_number.h"
#include "core/records.h"
#include "platform/host.h"
#include "terminal/output.h"
#include "terminal/port.h"
#include "terminal/serial/serial_ops.h"

namespace vellorim {
namespace {

constexpr int16_t kFossilReady = 0x1954;
constexpr int16_t kOneStopBit = 0;

std::optional<std::string> Environment(const char* name) { return TheHost().GetEnv(name); }

void WarnIfMissing(const char* name) {
  std::optional<std::string> value = Environment(name);
  if (value && !value->empty()) return;
  WriteLocalLine("");
  WriteLocalLine(std::string("Environment variable ") + name + " is missing - SEE DOC");
  WriteLocalLine("");
}

// An environment variable as a 16-bit word, read to the nearest whole number (missing: 0).
// A value the word cannot hold ends the call as an overflow rather than wrapping into
// another port or IRQ.
int16_t EnvironmentWord(const char* name) {
  int32_t value = RoundedToNearest(ReadNumber(Environment(name).value_or("")));
  if (value < INT16_MIN || value > INT16_MAX) throw DoorFailure(failure_code::kOverflow);
  return static_cast<int16_t>(value);
}

// TELNET= decides for any line; without it a TCP socket is telnet.
Telnet TelnetChoice() {
  if (!Config.Telnet) return Telnet::IfTcpSocket;
  return *Config.Telnet ? Telnet::Negotiate : Telnet::Off;
}

}  // namespace

void OpenPort() {
  WarnIfMissing("WCPORTID");
  WarnIfMissing("WCIRQID");
  int16_t port = EnvironmentWord("WCPORTID");
  int16_t irq = EnvironmentWord("WCIRQID");
  int16_t base_address = EnvironmentWord("COMBASE");
  if (base_address > 0) port = base_address;
  if (Caller.PortMode == "LOCAL") {
    Call.PortNumber = 0;
    DrawStatusBar();
    return;
  }
  int16_t fossil = Config.UseFossil ? 1 : 0;
  int32_t speed = Config.UseFossil ? 0 : RoundedToNearest(ReadNumber(Caller.PortSpeed));
  int error = SerialOpen(port, irq, Caller.DataBits, Caller.Parity, kOneStopBit, speed, Config.FlowControl, fossil,
                         TelnetChoice());
  if (fossil == 1 && irq != kFossilReady) {
    Call.StartupFailure = StartupFailureKind::FossilInitFailed;
    Call.PortNumber = 0;
    return;
  }
  Call.PortNumber = port;
  if (error != 0) {
    // The port number stays for the report, which sets it back to 0.
    Call.StartupFailure = StartupFailureKind::PortError;
    Call.PortErrorCode = error;
    return;
  }
  if (Call.PortNumber > 0) ArmCarrierLost();
  DrawStatusBar();
}

}  // namespace vellorim
