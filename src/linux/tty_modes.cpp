#include "linux/tty_modes.h"

#include <cerrno>
#include <cstdlib>

#include "linux/process.h"

namespace vellorim {
namespace {

struct SavedModes {
  int fd;
  bool held;
  termios modes;
};

// The serial line's two ends and the operator's keyboard, with room to spare. Plain records
// with static storage: zero at start, never destroyed.
constexpr int kSavedLimit = 8;
SavedModes saved[kSavedLimit];
bool exit_handler_installed = false;

SavedModes* Held(int fd) {
  for (SavedModes& entry : saved) {
    if (entry.held && entry.fd == fd) return &entry;
  }
  return nullptr;
}

SavedModes* FreeEntry() {
  for (SavedModes& entry : saved) {
    if (!entry.held) return &entry;
  }
  return nullptr;
}

void PutBack(SavedModes& entry) {
  entry.held = false;
  SetTtyModes(entry.fd, entry.modes);  // a terminal that refuses is gone: nothing more to do
}

void RestoreAll() {
  for (SavedModes& entry : saved) {
    if (entry.held) PutBack(entry);
  }
}

}  // namespace

std::optional<termios> SaveTtyModes(int fd) {
  termios modes{};
  if (!MayBeTerminal(fd) || tcgetattr(fd, &modes) != 0) return std::nullopt;
  if (Held(fd) != nullptr) return modes;
  SavedModes* entry = FreeEntry();
  if (!exit_handler_installed) exit_handler_installed = std::atexit(RestoreAll) == 0;
  if (entry == nullptr || !exit_handler_installed) return std::nullopt;
  *entry = {fd, true, modes};
  return modes;
}

void RestoreTtyModes(int fd) {
  if (SavedModes* entry = Held(fd)) PutBack(*entry);
}

void ForgetTtyModes(int fd) {
  if (SavedModes* entry = Held(fd)) entry->held = false;
}

bool SetTtyModes(int fd, const termios& modes) {
  int result;
  do {
    result = tcsetattr(fd, TCSANOW, &modes);
  } while (result != 0 && errno == EINTR);
  return result == 0;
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
  SetTtyModes(fd, modes);  // refused: the line may drop DTR as it closes, nothing to do then
}

}  // namespace vellorim
