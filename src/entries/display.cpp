/*
 * Empty bodies for four display functions: calling them sends nothing.
 */
#include "entries/display.h"

namespace vellorim {

void ShowWelcome() {}
void RunDisplay() {}
void ShowCategories() {}
void SendEntryLine(std::string_view) {}

}  // namespace vellorim
