#include "support/pseudo_terminal.h"

#include <fcntl.h>
#include <stdlib.h>

#include <utility>

namespace vellorim::testing {

PseudoTerminal::PseudoTerminal() {
  OwnedFd master(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!master.Valid() || grantpt(master.Get()) != 0 || unlockpt(master.Get()) != 0) return;
  char device[128];
  if (ptsname_r(master.Get(), device, sizeof device) != 0) return;
  OwnedFd slave(open(device, O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!slave.Valid()) return;
  far = std::move(master);
  near = std::move(slave);
  name = device;
}

}  // namespace vellorim::testing
