// What the caller sees of the entries: the banner, the display run and the categories.
#pragma once

#include <string_view>

namespace vellorim {

void ShowWelcome();
void RunDisplay();
void ShowCategories();
void SendEntryLine(std::string_view text);

}  // namespace vellorim
