// The serial kit on Linux: serves a port from a tty device (a serial port or a
// pseudo-terminal) or from the standard input and output the board handed over (a socket,
// a pipe pair or a tty). See line_resolution.h for which line a port number names.
//
// A tty line is opened without becoming the controlling terminal and set raw; Close puts
// back the modes it had. Carrier is the DCD line on a tty with modem lines; elsewhere it is
// the other side still being there: hang-up, end of input or a write error means it is
// gone, as does SIGHUP or SIGTERM. Output is buffered; the host flushes it before every wait.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "terminal/serial/serial_kit.h"

namespace vellorim {

class LinuxSerialKit : public SerialKit {
 public:
  LinuxSerialKit() = default;
  LinuxSerialKit(const LinuxSerialKit&) = delete;
  LinuxSerialKit& operator=(const LinuxSerialKit&) = delete;
  ~LinuxSerialKit() override { Close(); }

  int Open(int16_t port, int16_t& irq, int16_t data_bits, int16_t parity, int16_t stop_bits, int32_t speed,
           int16_t flow_control, int16_t fossil) override;
  void Close() override;
  void FlushInput() override;
  bool DataReady() override;
  bool CarrierDetected() override;
  uint8_t ReadByte() override;
  bool WriteByte(uint8_t byte) override;
  bool SendText(std::string_view text) override;
  std::string IdentText() override;

  // Sends the buffered output (waiting while flow control holds it back).
  void Flush();
  // The descriptor to watch for the caller's bytes; -1 when no line is open or it is gone.
  int InputFd() const { return open_ && !lost_ ? in_ : -1; }
  bool InputWaiting() const { return read_pos_ < received_.size(); }
  // The descriptors of the open line (none when no line is open).
  std::vector<int> LineFds() const;
  // Runs after every flush, so the host can redraw the local screen while output streams.
  void OnFlushed(std::function<void()> hook) { on_flushed_ = std::move(hook); }

 private:
  void Receive();
  void WaitUntilWritable();
  void DrainLine();

  bool open_ = false;
  bool lost_ = false;
  bool own_fd_ = false;
  bool modem_lines_ = false;
  int in_ = -1;
  int out_ = -1;
  std::string line_name_;
  std::string received_;
  size_t read_pos_ = 0;
  std::string output_;
  std::function<void()> on_flushed_;
};

}  // namespace vellorim
