// The communications port and the local status bar.
#pragma once

namespace vellorim {

// Chooses the line or LocalMode, opens the port, arms CarrierLost and draws the status bar.
void OpenPort();
void DrawStatusBar();

}  // namespace vellorim
