// The communications port and the local status bar.
//   OpenPort                       open_port.cpp
//   DrawStatusBar, RedrawStatusBar, ShowOnBarRows, StatusBarTitle  draw_status_bar.cpp
#pragma once

#include <string_view>

#include "core/records.h"

namespace vellorim {

// Chooses the line or LocalMode, opens the port, arms CarrierLost and draws the status bar.
// Gives FossilInitFailed when the FOSSIL does not answer (PortNumber 0 again), PortError when
// the line cannot be opened (PortNumber and PortErrorCode tell which and why); else None.
[[nodiscard]] StartupFailureKind OpenPort();
// Clears the local screen, draws the two bottom rows and confines local text to rows 1-23.
void DrawStatusBar();
// Draws the bar rows again, with the caller's time as it is now; the text window keeps its
// cursor and colour.
void RedrawStatusBar();
// Two lines for the operator in place of the bar, until RedrawStatusBar.
void ShowOnBarRows(std::string_view top, std::string_view bottom);
// The program title as the status bar shows it: its first 30 characters.
std::string_view StatusBarTitle(std::string_view title);

}  // namespace vellorim
