/*
 * Collects input bytes in pending_ and hands them out as keys without blocking. Only ReadKey calls
 * Fill, so KeyWaiting and WaitLimitMs judge bytes already taken. A terminal that accepted raw
 * modes goes through the decoder; other input gives one byte per key. The time in last_input_
 * tells an unfinished sequence from a key that stands alone.
 */
#include "linux/local_keyboard.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "linux/tty_modes.h"

namespace vellorim {
namespace {

// How long the rest of a key's sequence may take to follow its first bytes.
constexpr auto kSequenceDelay = std::chrono::milliseconds(50);

}  // namespace

LocalKeyboard::LocalKeyboard(int fd, KeyDecoder decoder) : fd_(fd), at_end_(fd < 0) {
  std::optional<termios> found = SaveTtyModes(fd);
  if (!found) return;
  if (!SetTtyModes(fd, RawInputModes(*found))) {
    RestoreTtyModes(fd);  // a terminal that keeps its modes is read byte by byte as it comes
    return;
  }
  terminal_ = true;
  decoder_.emplace(std::move(decoder));
}

void LocalKeyboard::Restore() {
  if (terminal_) RestoreTtyModes(fd_);
  terminal_ = false;
}

void LocalKeyboard::Fill() {
  if (at_end_) return;
  pollfd input{fd_, POLLIN, 0};
  if (poll(&input, 1, 0) <= 0) return;
  // POLLIN is tested before a hang-up, so bytes still queued are read before the input counts as
  // ended.
  if ((input.revents & POLLIN) == 0) {
    at_end_ = (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    return;
  }
  char buffer[256];
  ssize_t n = read(fd_, buffer, sizeof buffer);
  if (n > 0) {
    pending_.append(buffer, static_cast<size_t>(n));
    last_input_ = Clock::now();
  } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
    at_end_ = true;
  }
}

// At the end of input nothing can complete a sequence, so held bytes are released at once.
bool LocalKeyboard::InputPaused() const { return at_end_ || Clock::now() - last_input_ >= kSequenceDelay; }

std::optional<std::string> LocalKeyboard::ReadKey() {
  Fill();
  if (pending_.empty()) return std::nullopt;
  if (!decoder_) {
    std::string key(1, pending_[0]);
    pending_.erase(0, 1);
    return key;
  }
  return decoder_->Next(pending_, InputPaused());
}

bool LocalKeyboard::KeyWaiting() const {
  if (pending_.empty()) return false;
  if (!decoder_) return true;
  // Next removes what it decodes, so a copy keeps the key for ReadKey.
  std::string copy = pending_;
  return decoder_->Next(copy, InputPaused()).has_value();
}

int LocalKeyboard::WaitLimitMs() const {
  if (pending_.empty()) return -1;
  auto left = kSequenceDelay - (Clock::now() - last_input_);
  // Rounded up: with 12.3 ms left, 12 would wake the wait before the delay is over.
  return std::max(0, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
}

}  // namespace vellorim
