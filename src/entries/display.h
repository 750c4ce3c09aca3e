// What the caller sees of the entries: the welcome banner, the display run for a date and
// the categories found for it.
//   ShowWelcome     show_welcome.cpp
//   RunDisplay      run_display.cpp
//   ShowCategories  show_categories.cpp
//   DecideOrder     decide_order.cpp
//   SendEntryLine   send_entry_line.cpp
#pragma once

#include <cstddef>
#include <string_view>

namespace vellorim {

// An entry of an entry file shorter than this is passed over by the display.
inline constexpr size_t kShortestShownEntry = 15;

void ShowWelcome();
// Searches the entry files for Date and shows what applies, under a header naming the date.
void RunDisplay();
// The seven categories of Entries, each with its heading and separator; returns early when
// the caller stops the listing at a paging prompt.
void ShowCategories();
// Sets ReverseOrder when the Events entries rise in year from the first slot to the last;
// never clears it.
void DecideOrder();
// Sends one entry line in LightCyan, broken into screen lines at a blank or a tab.
void SendEntryLine(std::string_view text);

}  // namespace vellorim
