// The display run for the chosen date.
#pragma once

namespace vellorim {

// Searches the entry files for Date and shows what applies, under a header naming the date.
void RunDisplay();

}  // namespace vellorim
