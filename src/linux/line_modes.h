// The modes of a tty line while the door serves a caller on it: raw bytes both ways (no
// echo, no line editing, no CR/LF mapping, no signals from the caller's bytes), the
// character format and speed asked for, and the flow control.
#pragma once

#include <termios.h>

#include "platform/serial_kit.h"

namespace vellorim {

// A FOSSIL line and a line the board handed over keep the speed and character format the
// board set. A line with modem lines
// hangs up when DCD drops.
// A request with speed 0 keeps the character format the line was found with too.
termios LineModes(termios found, const LineSettings& settings, bool modem_lines);

// The speed asked for has no Bxxx constant, so LineModes leaves it to SetArbitrarySpeed.
bool NeedsArbitrarySpeed(const LineSettings& settings);

}  // namespace vellorim
