// The serial kit: the component that reaches the caller's line. The door calls it only
// through the operations of terminal/serial/serial_ops.h; the host's waits watch the line
// through Watch. A test installs a fake kit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vellorim {

enum class LineParity : int16_t { None = 0, Odd = 1, Even = 2 };
enum class LineFlowControl : int16_t { None = 0, XonXoff = 1, RtsCts = 2 };

// Whether the line speaks telnet (see telnet_line.h).
// A telnet line offers the door's options as soon as it is one.
enum class TelnetMode : int16_t {
  Auto,  // a TCP socket is telnet; any other line that is no tty becomes telnet with the
         // caller's first telnet command; a tty carries plain bytes
  Off,   // every byte is a key and goes out as it is
  On,    // telnet from the start
};

// How the line is to be set up.
struct LineSettings {
  int16_t data_bits = 8;  // 5 to 8; anything else is 8
  LineParity parity = LineParity::None;
  int16_t stop_bits = 0;  // 2: two; 0 or 1: one
  int32_t speed = 0;      // 0: the line keeps the settings it was found with
  LineFlowControl flow_control = LineFlowControl::None;
  bool fossil = false;  // the board hands the line over already set up
  TelnetMode telnet = TelnetMode::Auto;
  int handed_over_fd = -1;  // an open descriptor the board passed down as the line; -1: none
  // A line that takes no output for this many seconds (held by XOFF or a peer that stopped
  // reading) counts as a caller gone; 0: output may wait for ever.
  int32_t held_output_limit_s = 0;

  bool operator==(const LineSettings&) const = default;
};

// The answer a FOSSIL request gets in the IRQ word when the line is ready.
inline constexpr int16_t kFossilReady = 0x1954;

// What a wait of the host watches on the line: the descriptor (-1: none) whose input ends a
// wait for input and whose hang-up ends every wait; ready when received bytes wait to be
// read; gone when the caller is gone, so that no wait may block.
struct LineWatch {
  int fd = -1;
  bool ready = false;
  bool gone = false;
  // Milliseconds after which the line gives a byte it holds back without any new input (a
  // last byte that may have begun a telnet command); -1: none held.
  int held_ms = -1;
};

class SerialKit {
 public:
  virtual ~SerialKit() = default;

  // Opens the line for a port (0 opens nothing; 1-4 standard ports; larger a UART base
  // address). A FOSSIL request writes its answer into irq, kFossilReady meaning ready.
  // Returns 0, or the system's error number when a UART line cannot be opened.
  virtual int Open(int16_t port, int16_t& irq, const LineSettings& settings) = 0;
  // Sends what is buffered and puts the line back as Open found it.
  virtual void Close() = 0;
  virtual void FlushInput() = 0;
  virtual bool DataReady() = 0;
  // False once the caller is gone; looks at the line itself, but not within a few
  // milliseconds of the last look (a read, a wait that watched the line, a look of its own).
  virtual bool CarrierDetected() = 0;
  virtual uint8_t ReadByte() = 0;
  // Waits until sending is allowed; false when the carrier dropped.
  virtual bool WriteByte(uint8_t byte) = 0;
  // Buffers the bytes in order; false when it stopped because the carrier is gone. Every
  // send looks for the loss, without a system call while the line was looked at lately.
  virtual bool SendText(std::string_view text) = 0;
  // Sends the buffered output, waiting while flow control holds it back; a caller gone ends
  // the wait.
  virtual void Flush() = 0;
  virtual std::string IdentText() = 0;
  // Whether the door is to echo the caller's keys: not while the caller's telnet client has
  // said that it echoes them itself (DONT ECHO).
  virtual bool EchoWanted() = 0;
  // The rows of the caller's window as the line reports them (telnet NAWS); 0: unknown.
  virtual int WindowRows() = 0;
  // The columns of the caller's window as the line reports them; 0: unknown.
  virtual int WindowColumns() = 0;
  // Milliseconds from the door's first telnet offers to the client's first answer; -1 while
  // none has come, or on a line that does not speak telnet.
  virtual int RoundTripMs() = 0;
  // Where the caller is connected from, as "address:port", on a TCP line; empty elsewhere.
  virtual std::string PeerAddress() = 0;

  // The descriptors of the open line (none while no line is open), which the local console
  // must never use.
  virtual std::vector<int> LineDescriptors() const = 0;
  virtual LineWatch Watch() = 0;
  // A wait that watched Watch's descriptor has ended; hung_up: it saw the line hang up.
  // Until then the kit may take the line as holding nothing new since its last read.
  virtual void WaitEnded([[maybe_unused]] bool hung_up) {}
};

void InstallSerialKit(SerialKit& kit);
SerialKit& TheSerialKit();

}  // namespace vellorim
