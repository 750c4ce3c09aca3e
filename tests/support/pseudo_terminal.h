// A pseudo-terminal for the tests: the far side (the master, where a test plays the caller's
// modem or the operator's terminal emulator) and the near side (the terminal a program is
// given), each owned, close-on-exec, and nobody's controlling terminal.
#pragma once

#include <string>

#include "linux/owned_fd.h"

namespace vellorim::testing {

struct PseudoTerminal {
  // Both sides invalid when the system gives no pseudo-terminal.
  PseudoTerminal();

  OwnedFd far;
  OwnedFd near;
  std::string name;  // the near side's device
};

}  // namespace vellorim::testing
