// The only way text reaches the caller and the local screen.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/charset.h"
#include "core/text_color.h"

namespace vellorim {

void SetColor(TextColor color);
void SendText(std::string_view text);
// SendText for text whose character set is known: a piece of a line told as a whole.
void SendText(std::string_view text, Charset text_charset);
// A counted line end: past the page length it runs Terminal.PagePrompt, when one is set.
void SendNewLine();
void SendLine(std::string_view text);
// A key as the caller typed it, back to the caller without a colour sequence (unless the
// caller's client echoes itself), and on the local screen.
void EchoKey(std::string_view key);
// The character set of the keys: the caller's, or code page 437 from the local keyboard.
Charset KeysCharset();
void ClearScreen();
void EraseChars(int count);
// The line end of a typed line and the erase of a typed character, as EchoKey echoes: not
// to a caller whose client echoes itself. The line end is not counted for paging.
void EchoLineEnd();
void EraseEcho(int count);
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
