// The display run for the chosen date.
#pragma once

namespace vellorim {

// Searches the entry files for Date and shows what applies, under a header naming the date.
// Every display pages afresh: it sets TerminalState's LineCount, Nonstop and StopListing back.
void RunDisplay();

}  // namespace vellorim
