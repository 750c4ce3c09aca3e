#include "support/fake_kit.h"

#include <sstream>

#include "core/records.h"

namespace vellorim::testing {

int FakeKit::Open(int16_t port, int16_t& irq, const LineSettings& settings) {
  std::ostringstream call;
  call << "Open port=" << port << " irq=" << irq << " data=" << settings.data_bits
       << " parity=" << static_cast<int>(settings.parity) << " stop=" << settings.stop_bits
       << " speed=" << settings.speed << " flow=" << static_cast<int>(settings.flow_control)
       << " fossil=" << (settings.fossil ? 1 : 0);
  if (settings.handed_over_fd >= 0) call << " fd=" << settings.handed_over_fd;
  calls.push_back(call.str());
  this->settings = settings;
  if (LineFails(SeamOp::KitOpen)) return faults.Code(SeamOp::KitOpen);  // nor does a FOSSIL driver answer
  if (settings.fossil && port != 0) irq = fossil_answer;
  return open_error;
}

void FakeKit::Close() {
  calls.push_back("Close");
  LineFails(SeamOp::KitClose);
}

void FakeKit::FlushInput() {
  calls.push_back("FlushInput");
  LineFails(SeamOp::KitFlushInput);
  // Only the chunk being read is lost; queued chunks count as not yet typed and still arrive.
  pending.clear();
  pending_read_ = 0;
}

bool FakeKit::DataReady() {
  if (LineFails(SeamOp::KitDataReady)) return false;
  // At most one chunk is taken per call, so an empty chunk makes one call find nothing: {"", "7"}
  // gives false, then true.
  if (pending_read_ == pending.size() && !chunks.empty()) {
    pending = chunks.front();
    pending_read_ = 0;
    chunks.pop_front();
  }
  bool unread = pending_read_ < pending.size();
  if (!unread && chunks.empty() && hang_up_at_end) carrier = false;
  return carrier && unread;
}

bool FakeKit::CarrierDetected() { return !LineFails(SeamOp::KitCarrierDetected) && CarrierUp(); }

void FakeKit::Flush() {
  if (!LineFails(SeamOp::KitFlush)) flushed = sent.size();
}

// A byte that has been received is read even when the carrier drops as it is taken.
uint8_t FakeKit::ReadByte() {
  LineFails(SeamOp::KitReadByte);
  return static_cast<uint8_t>(pending[pending_read_++]);
}

// The carrier drops once drop_after_sent bytes have been sent.
bool FakeKit::CarrierUp() {
  // With a limit of 5, a text of 7 characters sent first leaves 5 in sent and SendText gives
  // false; a text of exactly 5 succeeds, and the next check finds the carrier down.
  if (drop_after_sent && sent.size() >= *drop_after_sent) carrier = false;
  return carrier;
}

bool FakeKit::CanSend() {
  if (!CarrierUp()) ++refused_sends;
  return carrier;
}

bool FakeKit::WriteByte(uint8_t byte) {
  if (LineFails(SeamOp::KitWriteByte) || !CanSend()) return false;
  sent.push_back(static_cast<char>(byte));
  return true;
}

bool FakeKit::SendText(std::string_view text) {
  if (LineFails(SeamOp::KitSendText) || !CanSend()) return false;
  for (char c : text) {
    if (!CanSend()) return false;
    sent.push_back(c);
  }
  if (cursor_report && text.find("\x1b[6n") != std::string_view::npos) chunks.push_front(*cursor_report);
  return true;
}

// A failing call meets a dropped carrier; a failure that repeats keeps the carrier down.
bool FakeKit::LineFails(SeamOp op) {
  if (!faults.Strikes(op)) return false;
  // Set once, so later faults during the exit cannot hide where the first one struck.
  if (!first_fault_in_exit) first_fault_in_exit = Call.ExitStarted;
  if (faults.Repeats(op)) carrier = false;
  return true;
}

}  // namespace vellorim::testing
