// The caller's choice of the date to show.
#pragma once

namespace vellorim {

// Asks for a date as MM/DD until the caller gives a valid one (left in Date through
// DescribeDate) or an empty line (QuitRequested). Invalid entries never leave it.
void PromptForDate();

}  // namespace vellorim
