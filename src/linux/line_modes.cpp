#include "linux/line_modes.h"

#include <optional>

#include "linux/tty_modes.h"

namespace vellorim {
namespace {

std::optional<speed_t> SpeedConstant(int32_t speed) {
  switch (speed) {
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 921600: return B921600;
    default: return std::nullopt;
  }
}

tcflag_t CharacterSize(int16_t data_bits) {
  switch (data_bits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
  }
}

void SetCharacterFormat(termios& modes, const LineSettings& settings) {
  modes.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB);
  modes.c_cflag |= CharacterSize(settings.data_bits);
  if (settings.parity == LineParity::Odd) modes.c_cflag |= PARENB | PARODD;
  if (settings.parity == LineParity::Even) modes.c_cflag |= PARENB;
  if (settings.stop_bits == 2) modes.c_cflag |= CSTOPB;
  if (std::optional<speed_t> speed = SpeedConstant(settings.speed)) {
    cfsetispeed(&modes, *speed);
    cfsetospeed(&modes, *speed);
  }
}

}  // namespace

termios LineModes(termios modes, const LineSettings& settings, bool modem_lines) {
  modes = RawInputModes(modes);
  modes.c_iflag &= ~(IXOFF | IXANY | INPCK);
  modes.c_oflag &= ~OPOST;
  modes.c_cflag |= CREAD;
  bool as_found = settings.fossil || settings.handed_over_fd >= 0 || settings.speed == 0;
  if (!as_found) SetCharacterFormat(modes, settings);
  modes.c_cflag &= ~CRTSCTS;
  if (settings.flow_control == LineFlowControl::XonXoff) modes.c_iflag |= IXON | IXOFF;
  if (settings.flow_control == LineFlowControl::RtsCts) modes.c_cflag |= CRTSCTS;
  if (modem_lines) {
    modes.c_cflag &= ~CLOCAL;
  } else {
    modes.c_cflag |= CLOCAL;
  }
  return modes;
}

bool NeedsArbitrarySpeed(const LineSettings& settings) {
  return !settings.fossil && settings.handed_over_fd < 0 && settings.speed > 0 && !SpeedConstant(settings.speed);
}

}  // namespace vellorim
