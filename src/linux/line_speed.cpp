/*
 * Reads and changes a tty's speed through termios2, carrying its other modes over unchanged.
 */
#include "linux/line_speed.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace vellorim {

bool SetArbitrarySpeed(int fd, int32_t speed) {
  termios2 modes{};
  if (ioctl(fd, TCGETS2, &modes) != 0) return false;
  // Rate bits left in either direction would combine with BOTHER into a fixed rate.
  modes.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
  modes.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  modes.c_ispeed = modes.c_ospeed = static_cast<speed_t>(speed);
  return ioctl(fd, TCSETS2, &modes) == 0;
}

int32_t LineSpeed(int fd) {
  termios2 modes{};
  if (ioctl(fd, TCGETS2, &modes) != 0) return 0;
  return static_cast<int32_t>(modes.c_ospeed);
}

}  // namespace vellorim
