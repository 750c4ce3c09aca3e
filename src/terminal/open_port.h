// The communications port.
#pragma once

#include "core/records.h"

namespace vellorim {

// Chooses the line or LocalMode, opens the port, arms CarrierLost and draws the status bar.
// Gives FossilInitFailed when the FOSSIL does not answer (PortNumber 0 again), PortError when
// the line cannot be opened (PortNumber and PortErrorCode tell which and why); else None.
[[nodiscard]] StartupFailureKind OpenPort();

}  // namespace vellorim
