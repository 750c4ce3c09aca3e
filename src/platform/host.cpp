/*
 * Keeps a non-owning pointer to the installed host, which must outlive its use; without one,
 * TheHost throws.
 */
#include "platform/host.h"

#include "core/diversions.h"

namespace vellorim {
namespace {
Host* installed_host = nullptr;
}

void InstallHost(Host& host) { installed_host = &host; }

Host& TheHost() {
  if (installed_host == nullptr) throw DoorFailure(failure_code::kDeviceIoError);
  return *installed_host;
}

}  // namespace vellorim
