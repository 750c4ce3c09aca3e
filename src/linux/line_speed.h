// Line speeds that termios has no Bxxx constant for (7200, 14400, 28800, 76800 ...), set
// through the kernel's arbitrary-rate interface (termios2 with BOTHER). Apart from
// line_modes.cpp because the kernel's termios2 header cannot share a file with <termios.h>.
#pragma once

#include <cstdint>

namespace vellorim {

// Sets both directions of the tty on fd to speed bits per second; false when the line
// refused it.
bool SetArbitrarySpeed(int fd, int32_t speed);

// The output speed of the tty on fd in bits per second, as the kernel holds it; 0 when fd
// is no tty.
int32_t LineSpeed(int fd);

}  // namespace vellorim
