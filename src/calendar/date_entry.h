#pragma once

namespace vellorim {

// Asks for a date until the caller gives a valid one (left in Date) or an empty line
// (QuitRequested).
void PromptForDate();

}  // namespace vellorim
