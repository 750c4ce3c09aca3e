// The operator's keyboard: a terminal read raw, without echo and without waiting, its keys
// decoded; or a pipe or file whose bytes are the keys of a scripted local call.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "linux/terminal_keyboard.h"

namespace vellorim {

class LocalKeyboard {
 public:
  using Clock = std::chrono::steady_clock;

  // No keyboard: its input has ended from the start.
  LocalKeyboard() = default;
  // Reads fd; a terminal is switched to raw input until Restore.
  LocalKeyboard(int fd, KeyDecoder decoder);
  LocalKeyboard(const LocalKeyboard&) = delete;
  LocalKeyboard& operator=(const LocalKeyboard&) = delete;
  ~LocalKeyboard() { Restore(); }

  std::optional<std::string> ReadKey();
  // Input has ended (end of file, terminal gone) and every key has been taken.
  bool Ended() const { return at_end_ && pending_.empty(); }
  // A key can be taken without waiting.
  bool KeyWaiting() const;
  // The descriptor to watch for keys; -1 when none can come.
  int Fd() const { return at_end_ ? -1 : fd_; }
  // How long a wait may last before bytes held back as the start of a key count on their
  // own (a lone Esc); -1: no limit.
  int WaitLimitMs() const;
  // Gives the terminal its modes back.
  void Restore();

 private:
  void Fill();
  bool InputPaused() const;

  int fd_ = -1;
  bool terminal_ = false;
  bool at_end_ = true;
  std::optional<KeyDecoder> decoder_;
  std::string pending_;
  Clock::time_point last_input_{};
};

}  // namespace vellorim
