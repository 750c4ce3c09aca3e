// The serial kit on Linux: serves a port from a tty device (a serial port or a
// pseudo-terminal) or from the standard input and output the board handed over (a socket,
// a pipe pair or a tty). See line_resolution.h for which line a port number names.
//
// A tty line is opened without becoming the controlling terminal and set raw; Close puts
// back the modes it had. Carrier is the DCD line on a tty with modem lines; elsewhere it is
// the other side still being there: hang-up, end of input or a write error means it is
// gone, as does an ending signal. A line named by path or handed over as a descriptor must
// be a terminal or a connected stream socket (line_descriptor.h); every line is written
// without blocking while open, and a TCP line is probed by keepalive. A line that takes no
// output for the limit the settings give counts as gone. Every read and every send looks for the loss, and every
// wait of the kit and the host ends on it. Output is buffered; the host flushes it before
// every wait. A telnet line passes its input and output through the protocol (telnet_line.h).
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "linux/owned_fd.h"
#include "linux/telnet_line.h"
#include "platform/serial_kit.h"

namespace vellorim {

class LinuxSerialKit : public SerialKit {
 public:
  LinuxSerialKit() = default;
  LinuxSerialKit(const LinuxSerialKit&) = delete;
  LinuxSerialKit& operator=(const LinuxSerialKit&) = delete;
  ~LinuxSerialKit() override { Close(); }

  int Open(int16_t port, int16_t& irq, const LineSettings& settings) override;
  void Close() override;
  void FlushInput() override;
  bool DataReady() override;
  bool CarrierDetected() override;
  uint8_t ReadByte() override;
  bool WriteByte(uint8_t byte) override;
  bool SendText(std::string_view text) override;
  void Flush() override;
  std::string IdentText() override;
  bool EchoWanted() override { return !telnet_ || telnet_->DoorEchoes(); }
  int WindowRows() override { return telnet_ ? telnet_->WindowRows() : 0; }
  int WindowColumns() override { return telnet_ ? telnet_->WindowColumns() : 0; }
  int RoundTripMs() override { return telnet_ ? telnet_->RoundTripMs() : -1; }
  std::string PeerAddress() override;
  std::vector<int> LineDescriptors() const override;
  LineWatch Watch() override;
  void WaitEnded(bool hung_up) override;

 private:
  bool InputWaiting() const { return read_pos_ < received_.size(); }
  bool CarrierThere(bool look_at_line);
  bool LookIsOld() const;
  bool LineGone();
  void Receive();
  void WaitUntilWritable();
  void DrainLine();
  int SetUpLine(const LineSettings& settings);
  void StartTelnet(TelnetMode telnet);
  void BecomeTelnet();
  void TakeReceived(std::string_view bytes);
  void ReleaseQuietHeldBack();
  int HeldBackMsLeft() const;

  bool open_ = false;
  bool lost_ = false;
  bool modem_lines_ = false;
  bool tty_ = false;
  bool hung_up_tty_ = false;  // a read or write failed as on a tty that has been hung up
  OwnedFd device_;            // the line when the kit opened it itself
  int in_ = -1;
  int out_ = -1;
  int in_flags_ = -1;  // the file flags the line had before the door made it non-blocking
  int out_flags_ = -1;
  std::string line_name_;
  std::string refusal_;  // why the last Open could not serve its line; empty: it could
  std::string received_;
  size_t read_pos_ = 0;
  std::string output_;
  std::chrono::steady_clock::time_point last_look_{};
  // The last look found nothing more to read: the line is read again after a wait on it,
  // or once that look is old.
  bool drained_ = false;
  std::chrono::seconds held_output_limit_{0};                        // 0: none
  std::optional<std::chrono::steady_clock::time_point> held_since_;  // the line took nothing since
  std::unique_ptr<TelnetLine> telnet_;                               // none: the line carries plain bytes
  bool telnet_on_command_ = false;  // plain bytes until the caller sends a telnet command
  std::string held_back_;           // a last IAC that may start a telnet command in the next read
  std::chrono::steady_clock::time_point held_back_since_{};
};

}  // namespace vellorim
