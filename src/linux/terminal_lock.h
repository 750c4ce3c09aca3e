// One console per terminal: a door draws on a terminal and reads its keys only while it
// holds an advisory lock (flock) on the terminal's device. Several doors run at once on one
// terminal when a listener started in it serves several callers; the first takes the
// console, the others run without one and never touch the terminal's modes.
#pragma once

#include <sys/types.h>

#include <vector>

#include "linux/owned_fd.h"

namespace vellorim {

class TerminalLocks {
 public:
  TerminalLocks() = default;

  // Whether this door may use the terminal on fd: true when it holds the lock (taking it now
  // if need be) or fd is no terminal; false while another door holds it.
  bool Take(int fd);
  void Release() { held_.clear(); }

 private:
  struct Held {
    dev_t device;
    OwnedFd fd;
  };
  std::vector<Held> held_;
};

}  // namespace vellorim
