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
// The echo of the caller's keys, without a colour sequence of its own: on the local screen,
// and to the caller unless the caller's client echoes itself. EraseEcho takes it back.
void Echo(std::string_view text);
void EchoLineEnd();  // not counted for paging
void EraseEcho(int count);
void BlankRows(int16_t top, int16_t bottom);
// Puts what was sent in front of the caller now, before work that makes the caller wait
// (the search, a pause); a caller found gone ends the call as a carrier loss.
void FlushOutput();

// Writes straight to the local screen at the cursor in the current local colour; the
// caller never receives it (operator messages).
void WriteLocalLine(std::string_view text);

}  // namespace vellorim
