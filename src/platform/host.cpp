#include "platform/host.h"

#include <cassert>

namespace vellorim {
namespace {
Host* installed_host = nullptr;
}

void InstallHost(Host& host) { installed_host = &host; }

Host& TheHost() {
  assert(installed_host != nullptr);
  return *installed_host;
}

}  // namespace vellorim
