/*
 * Answers every Open with 0 and leaves irq as it was.
 */
#include "platform/linux_serial_kit.h"

namespace vellorim {

int LinuxSerialKit::Open(int16_t, int16_t&, int16_t, int16_t, int16_t, int32_t, int16_t, int16_t) { return 0; }

}  // namespace vellorim
