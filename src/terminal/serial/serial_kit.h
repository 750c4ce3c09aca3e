// The serial kit: the component that reaches the caller's line. The door calls it only
// through the operations of serial_ops.h; a test installs a fake kit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vellorim {

class SerialKit {
 public:
  virtual ~SerialKit() = default;

  // Opens the line for a port (0 opens nothing; 1-4 standard ports; larger a UART base
  // address). A FOSSIL request writes its answer into irq, 0x1954 meaning ready.
  // Returns 0, or the system's error number when a UART line cannot be opened.
  virtual int Open(int16_t port, int16_t& irq, int16_t data_bits, int16_t parity, int16_t stop_bits,
                   int32_t speed, int16_t flow_control, int16_t fossil) = 0;
  // Puts the line back as Open found it.
  virtual void Close() = 0;
  virtual void FlushInput() = 0;
  virtual bool DataReady() = 0;
  virtual bool CarrierDetected() = 0;
  virtual uint8_t ReadByte() = 0;
  // Waits until sending is allowed; false when the carrier dropped.
  virtual bool WriteByte(uint8_t byte) = 0;
  // Sends the bytes in order; false when it stopped because the carrier is gone.
  virtual bool SendText(std::string_view text) = 0;
  virtual std::string IdentText() = 0;
};

void InstallSerialKit(SerialKit& kit);
SerialKit& TheSerialKit();

}  // namespace vellorim
