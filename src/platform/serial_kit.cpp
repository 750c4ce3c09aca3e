/*
 * Keeps a pointer to the installed kit without owning it; asking before one is installed throws.
 */
#include "platform/serial_kit.h"

#include "core/diversions.h"

namespace vellorim {
namespace {
SerialKit* installed_kit = nullptr;
}

void InstallSerialKit(SerialKit& kit) { installed_kit = &kit; }

SerialKit& TheSerialKit() {
  if (installed_kit == nullptr) throw DoorFailure(failure_code::kDeviceIoError);
  return *installed_kit;
}

}  // namespace vellorim
