#include "linux/tty_modes.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace vellorim {
namespace {

std::vector<std::pair<int, termios>>& Saved() {
  static std::vector<std::pair<int, termios>> saved;
  return saved;
}

void RestoreAll() {
  for (const auto& [fd, modes] : Saved()) tcsetattr(fd, TCSANOW, &modes);
  Saved().clear();
}

}  // namespace

std::optional<termios> SaveTtyModes(int fd) {
  termios modes{};
  if (tcgetattr(fd, &modes) != 0) return std::nullopt;
  static const bool handler_installed = std::atexit(RestoreAll) == 0;
  (void)handler_installed;
  Saved().emplace_back(fd, modes);
  return modes;
}

termios RawInputModes(termios modes) {
  modes.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  modes.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  return modes;
}

void KeepModemLinesOnClose(int fd) {
  termios modes{};
  if (tcgetattr(fd, &modes) != 0 || (modes.c_cflag & HUPCL) == 0) return;
  modes.c_cflag &= ~HUPCL;
  tcsetattr(fd, TCSANOW, &modes);
}

void RestoreTtyModes(int fd) {
  auto& saved = Saved();
  for (auto it = saved.begin(); it != saved.end(); ++it) {
    if (it->first != fd) continue;
    tcsetattr(fd, TCSANOW, &it->second);
    saved.erase(it);
    return;
  }
}

}  // namespace vellorim
