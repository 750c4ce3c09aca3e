// The serial kit on Linux.
#pragma once

#include "terminal/serial/serial_kit.h"

namespace vellorim {

class LinuxSerialKit : public SerialKit {
 public:
  int Open(int16_t port, int16_t& irq, int16_t data_bits, int16_t parity, int16_t stop_bits, int32_t speed,
           int16_t flow_control, int16_t fossil) override;
  void Close() override {}
  void FlushInput() override {}
  bool DataReady() override { return false; }
  bool CarrierDetected() override { return false; }
  uint8_t ReadByte() override { return 0; }
  bool WriteByte(uint8_t) override { return false; }
  bool SendText(std::string_view) override { return false; }
  std::string IdentText() override { return "Vellorim serial kit for Linux"; }
};

}  // namespace vellorim
