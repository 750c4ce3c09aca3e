// The local status bar on the screen's two bottom rows.
#pragma once

#include <string_view>

namespace vellorim {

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
