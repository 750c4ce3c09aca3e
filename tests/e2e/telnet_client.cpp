#include "e2e/telnet_client.h"

#include <poll.h>
#include <unistd.h>

#include "e2e/door_process.h"

namespace vellorim::e2e {

std::string TelnetClient::CharacterModeRequests() {
  using namespace telnet;
  return Command(kDo, kEcho) + Command(kDo, kSga) + Command(kWill, kSga) + Command(kWill, kNaws) +
         Command(kWill, kTerminalType);
}

void TelnetClient::Send(std::string_view bytes) const {
  size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t n = write(fd_, bytes.data() + sent, bytes.size() - sent);
    // A failed write gives up without a report, so a test learns of it only from what the door
    // does next.
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

bool TelnetClient::SendAndWaitTaken(std::string_view bytes) const {
  Send(bytes);
  return TakenWithin(fd_, door_end_, kGetsThere);
}

bool TelnetClient::SendSplit(std::string_view first, std::string_view second) const {
  if (!SendAndWaitTaken(first)) return false;
  Send(second);
  return true;
}

bool TelnetClient::ReadUntil(std::string_view text, milliseconds limit, size_t from) {
  return e2e::ReadUntil(fd_, received, text, limit, from);
}

bool TelnetClient::QuietFor(milliseconds time) {
  pollfd input{fd_, POLLIN, 0};
  if (poll(&input, 1, static_cast<int>(time.count())) <= 0) return true;
  char buffer[4096];
  ssize_t n = read(fd_, buffer, sizeof buffer);
  if (n > 0) received.append(buffer, static_cast<size_t>(n));
  // End of input or a read error counts as quiet too, since no bytes came.
  return n <= 0;
}

}  // namespace vellorim::e2e
