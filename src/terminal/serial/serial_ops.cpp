#include "terminal/serial/serial_ops.h"

#include "core/diversions.h"
#include "core/records.h"
#include "platform/serial_kit.h"

namespace vellorim {
namespace {

// Only a hang-up before an exit begins is a carrier loss: an exit under way keeps the ending
// it has (the caller leaving, a failure, the time running out).
void RaiseCarrierLost() {
  if (Call.CarrierLostArmed && !Call.ExitStarted) throw CarrierLostSignal{};
}

constexpr int16_t kTelnetCommType = 2;

// TELNET= decides for any line; without it (or with AUTO) a DOOR32.SYS telnet handle is
// telnet, and the kit tells any other line by what it is and what the caller sends.
TelnetMode TelnetChoice() {
  if (Config.Telnet) return *Config.Telnet ? TelnetMode::On : TelnetMode::Off;
  return Caller.CommType == kTelnetCommType ? TelnetMode::On : TelnetMode::Auto;
}

}  // namespace

void ArmCarrierLost() { Call.CarrierLostArmed = true; }
void DisarmCarrierLost() { Call.CarrierLostArmed = false; }

int SerialOpen(int16_t port, int16_t& irq, int16_t data_bits, int16_t parity, int16_t stop_bits, int32_t speed,
               int16_t flow_control, int16_t fossil, int32_t held_output_limit_s) {
  LineSettings settings{data_bits,
                        static_cast<LineParity>(parity),
                        stop_bits,
                        speed,
                        static_cast<LineFlowControl>(flow_control),
                        fossil != 0,
                        TelnetChoice(),
                        Caller.CommHandle,
                        held_output_limit_s};
  return TheSerialKit().Open(port, irq, settings);
}

void SerialClose() { TheSerialKit().Close(); }
void SerialFlushInput() {
  Terminal.CallerBytes.clear();
  Terminal.ReadAhead.clear();
  TheSerialKit().FlushInput();
}

int16_t SerialDataReady() {
  SerialKit& kit = TheSerialKit();
  bool ready = !Terminal.ReadAhead.empty() || kit.DataReady();
  if (!kit.CarrierDetected()) {
    RaiseCarrierLost();
    return 0;
  }
  return ready ? 1 : 0;
}

uint8_t SerialReadByte() {
  if (Terminal.ReadAhead.empty()) return TheSerialKit().ReadByte();
  auto byte = static_cast<uint8_t>(Terminal.ReadAhead.front());
  Terminal.ReadAhead.erase(0, 1);
  return byte;
}

int16_t SerialWriteByte(uint8_t byte) { return TheSerialKit().WriteByte(byte) ? 1 : 0; }

void SerialSendText(std::string_view text) {
  if (!TheSerialKit().SendText(text)) RaiseCarrierLost();
}

std::string SerialIdentText() { return TheSerialKit().IdentText(); }
bool SerialEchoWanted() { return TheSerialKit().EchoWanted(); }
int SerialWindowRows() { return TheSerialKit().WindowRows(); }
int SerialWindowColumns() { return TheSerialKit().WindowColumns(); }
int SerialRoundTripMs() { return TheSerialKit().RoundTripMs(); }

void SerialPutBack(std::string_view bytes) { Terminal.ReadAhead.insert(0, bytes); }

std::string SerialPeerAddress() { return TheSerialKit().PeerAddress(); }

bool SerialFlush() {
  SerialKit& kit = TheSerialKit();
  kit.Flush();
  if (kit.CarrierDetected()) return true;
  RaiseCarrierLost();
  return false;
}

}  // namespace vellorim
