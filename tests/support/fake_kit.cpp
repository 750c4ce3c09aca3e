#include "support/fake_kit.h"

#include <sstream>

namespace vellorim::testing {

int FakeKit::Open(int16_t port, int16_t& irq, const LineSettings& settings) {
  std::ostringstream call;
  call << "Open port=" << port << " irq=" << irq << " data=" << settings.data_bits
       << " parity=" << static_cast<int>(settings.parity) << " stop=" << settings.stop_bits
       << " speed=" << settings.speed << " flow=" << static_cast<int>(settings.flow_control)
       << " fossil=" << (settings.fossil ? 1 : 0);
  calls.push_back(call.str());
  this->settings = settings;
  if (settings.fossil && port != 0) irq = fossil_answer;
  return open_error;
}

void FakeKit::Close() { calls.push_back("Close"); }

void FakeKit::FlushInput() {
  calls.push_back("FlushInput");
  pending.clear();
  pending_read_ = 0;
}

bool FakeKit::DataReady() {
  if (pending_read_ == pending.size() && !chunks.empty()) {
    pending = chunks.front();
    pending_read_ = 0;
    chunks.pop_front();
  }
  bool unread = pending_read_ < pending.size();
  if (!unread && chunks.empty() && hang_up_at_end) carrier = false;
  return carrier && unread;
}

uint8_t FakeKit::ReadByte() {
  return static_cast<uint8_t>(pending[pending_read_++]);
}

bool FakeKit::CanSend() {
  if (drop_after_sent && sent.size() >= *drop_after_sent) carrier = false;
  return carrier;
}

bool FakeKit::WriteByte(uint8_t byte) {
  if (!CanSend()) return false;
  sent.push_back(static_cast<char>(byte));
  return true;
}

bool FakeKit::SendText(std::string_view text) {
  for (char c : text) {
    if (!CanSend()) return false;
    sent.push_back(c);
  }
  return true;
}

}  // namespace vellorim::testing
