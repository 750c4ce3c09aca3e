// A serial kit for in-process calls: the caller's bytes arrive in chunks, each once the
// door has read all of the one before (as a caller types after seeing the screen); every
// byte sent and every call is recorded; the carrier drops at a chosen point, or at any call
// of its operations through its faults.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/serial_kit.h"
#include "support/faults.h"

namespace vellorim::testing {

class FakeKit : public SerialKit {
 public:
  int Open(int16_t port, int16_t& irq, const LineSettings& settings) override;
  void Close() override;
  void FlushInput() override;
  bool DataReady() override;
  bool CarrierDetected() override;
  uint8_t ReadByte() override;
  bool WriteByte(uint8_t byte) override;
  bool SendText(std::string_view text) override;
  void Flush() override;
  std::string IdentText() override { return ident; }
  bool EchoWanted() override { return echo_wanted; }
  int WindowRows() override { return window_rows; }
  int WindowColumns() override { return window_columns; }
  int RoundTripMs() override { return round_trip_ms; }
  std::string PeerAddress() override { return peer; }
  std::vector<int> LineDescriptors() const override { return {}; }
  LineWatch Watch() override { return {}; }

  std::deque<std::string> chunks;         // what the caller types, chunk by chunk
  bool hang_up_at_end = true;             // the caller hangs up once every chunk has been read
  std::optional<size_t> drop_after_sent;  // the carrier drops once this many bytes are sent
  int16_t fossil_answer = kFossilReady;
  int open_error = 0;
  std::string ident = "Fake serial kit 1.0";
  bool echo_wanted = true;
  int window_rows = 0;
  int window_columns = 0;
  int round_trip_ms = -1;
  std::string peer;  // the caller's address on a TCP line
  // What the caller's terminal answers to a cursor-position request, as the next chunk: by
  // default a code-page 437 terminal's after the door's probe; none: a terminal that is silent.
  std::optional<std::string> cursor_report = "\x1b[1;3R";

  std::optional<LineSettings> settings;  // as the last Open was given them

  bool carrier = true;
  std::string pending;  // the chunk being read, from pending_read_ on
  std::string sent;
  size_t flushed = 0;     // how much of sent has been flushed to the caller
  int refused_sends = 0;  // sends tried while the carrier was down
  std::vector<std::string> calls;
  Faults faults;
  std::optional<bool> first_fault_in_exit;  // whether the first fault struck once an exit had begun

 private:
  bool CanSend();
  bool CarrierUp();
  bool LineFails(SeamOp op);
  size_t pending_read_ = 0;  // read bytes stay in pending: dropping each would be quadratic
};

}  // namespace vellorim::testing
