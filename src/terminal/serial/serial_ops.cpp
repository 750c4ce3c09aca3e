#include "terminal/serial/serial_ops.h"

#include <cassert>

#include "control/diversions.h"
#include "terminal/serial/serial_kit.h"

namespace vellorim {
namespace {

SerialKit* installed_kit = nullptr;
bool carrier_lost_armed = false;

void RaiseCarrierLost() {
  if (carrier_lost_armed) throw CarrierLostSignal{};
}

}  // namespace

void InstallSerialKit(SerialKit& kit) { installed_kit = &kit; }

SerialKit& TheSerialKit() {
  assert(installed_kit != nullptr);
  return *installed_kit;
}

void ArmCarrierLost() { carrier_lost_armed = true; }
void DisarmCarrierLost() { carrier_lost_armed = false; }

int SerialOpen(int16_t port, int16_t& irq, int16_t data_bits, int16_t parity, int16_t stop_bits,
               int32_t speed, int16_t flow_control, int16_t fossil) {
  return TheSerialKit().Open(port, irq, data_bits, parity, stop_bits, speed, flow_control, fossil);
}

void SerialClose() { TheSerialKit().Close(); }
void SerialFlushInput() { TheSerialKit().FlushInput(); }

int16_t SerialDataReady() {
  SerialKit& kit = TheSerialKit();
  bool ready = kit.DataReady();
  if (!kit.CarrierDetected()) {
    RaiseCarrierLost();
    return 0;
  }
  return ready ? 1 : 0;
}

uint8_t SerialReadByte() { return TheSerialKit().ReadByte(); }

int16_t SerialWriteByte(uint8_t byte) { return TheSerialKit().WriteByte(byte) ? 1 : 0; }

void SerialSendText(std::string_view text) {
  if (!TheSerialKit().SendText(text)) RaiseCarrierLost();
}

std::string SerialIdentText() { return TheSerialKit().IdentText(); }

}  // namespace vellorim
