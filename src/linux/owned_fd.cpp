#include "linux/owned_fd.h"

#include <unistd.h>

namespace vellorim {

bool OwnedFd::Reset(int fd) {
  int held = std::exchange(fd_, fd < 0 ? -1 : fd);
  // Linux frees the descriptor even when close fails, so it is never closed again.
  return held < 0 || close(held) == 0;
}

}  // namespace vellorim
