// The only way text reaches the caller and the local screen.
#pragma once

#include <cstdint>
#include <optional>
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
// A prompt that waits for keys: the text in its colour, then, when typed_color is given,
// that colour for the echo. The prompt is kept (TerminalState's Prompt) until EndPrompt.
void SendPrompt(TextColor color, std::string_view prompt, std::optional<TextColor> typed_color);
void EndPrompt();
// A line of its own in Yellow between a prompt and the keys still to come, not counted for
// paging; then the prompt in waiting and what was typed are sent again as they were, so the
// echo and the prompt's erasure go on as before.
void SendNotice(std::string_view text);
// The columns the door's lines may fill on the caller's screen: 80, or the width the
// caller's client reports when that is narrower, but not below 40.
int LineWidth();
// A colour call's terminal gets its default attributes back (after the goodbye).
void ResetCallerAttributes();
// Puts what was sent in front of the caller now, before work that makes the caller wait
// (the search, a pause); a caller found gone ends the call as a carrier loss, or, once an
// exit has started, gives false.
bool FlushOutput();

// Writes straight to the local screen at the cursor in the current local colour; the
// caller never receives it (operator messages).
void WriteLocalLine(std::string_view text);

}  // namespace vellorim
