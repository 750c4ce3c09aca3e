// The modes of a tty line while the door serves a caller on it: raw bytes both ways (no
// echo, no line editing, no CR/LF mapping, no signals from the caller's bytes), the
// character format and speed asked for, and the flow control.
#pragma once

#include <termios.h>

#include <cstdint>

namespace vellorim {

struct LineSettings {
  int16_t data_bits = 8;  // 5 to 8; anything else is 8
  int16_t parity = 0;     // 0 none, 1 odd, 2 even
  int16_t stop_bits = 0;  // 2: two; 0 or 1: one
  int32_t speed = 0;      // 0, or a rate the line has no setting for: the line's own speed
  int16_t flow_control = 0;  // 0 none, 1 XON/XOFF, 2 RTS/CTS
  bool keep_format = false;  // a FOSSIL request: speed and format stay as the board set them
  bool modem_lines = false;  // the line has DCD: its drop must hang the line up
};

termios LineModes(termios found, const LineSettings& settings);

}  // namespace vellorim
