// The categories found for a date, as the caller sees them: the order of the listing, each
// category's rows, and the entry lines broken to the screen's width.
#pragma once

#include <cstddef>
#include <string_view>

namespace vellorim {

// An entry of an entry file shorter than this is passed over by the display.
inline constexpr size_t kShortestShownEntry = 15;

// The seven categories of Entries, each with its heading and separator; returns early when
// the caller stops the listing at a paging prompt.
void ShowCategories();
// Sets ReverseOrder when the Events entries rise in year from the first slot to the last;
// never clears it.
void DecideOrder();
// Sends one entry line in LightCyan, broken into screen lines at a blank or a tab.
void SendEntryLine(std::string_view text);

}  // namespace vellorim
