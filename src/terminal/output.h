// The only way text reaches the caller and the local screen.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/text_color.h"

namespace vellorim {

void SetColor(TextColor color);
void SendText(std::string_view text);
void SendNewLine();
void SendLine(std::string_view text);
void ClearScreen();
void EraseChars(int count);
void BlankRows(int16_t top, int16_t bottom);
// A line of its own in Yellow between a prompt and the keys still to come, not counted for
// paging; then the line in progress (the prompt and what was typed) is shown again in the
// colour in use before, so the echo and the prompt's erasure go on as before.
void SendNotice(std::string_view text);
// Puts what was sent in front of the caller now, before work that makes the caller wait
// (the search, a pause); a caller found gone ends the call as a carrier loss, or, once an
// exit has started, gives false.
bool FlushOutput();

// Writes straight to the local screen at the cursor in the current local colour; the
// caller never receives it (operator messages).
void WriteLocalLine(std::string_view text);

}  // namespace vellorim
