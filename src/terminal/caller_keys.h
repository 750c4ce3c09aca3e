// How the caller's bytes fall into keys. Today's terminals send an escape sequence for a
// cursor, function or Esc key, and a UTF-8 terminal several bytes for a character outside
// ASCII: each is one key, so that no prompt echoes half of one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/charset.h"

namespace vellorim {

// Takes the next key from the front of pending: an escape sequence whole (a lone ESC, or an
// ESC before a byte that continues no sequence, is a key of its own); on a UTF-8 call a
// character of several bytes whole; any other byte alone. Nothing while pending is empty or
// holds only the start of a key that more bytes may complete; once the line has been quiet
// for a while (quiet set) such a start is taken as it stands.
std::optional<std::string> TakeCallerKey(std::string& pending, bool quiet, Charset charset);

// The cells that the echo of a key takes: a UTF-8 character its cells on the screen (two
// for a wide one), any other key one a byte.
int KeyCells(std::string_view key, Charset charset);

// A key that starts with ESC: a terminal's special key, which the prompts drop.
bool IsEscapeKey(const std::string& key);

}  // namespace vellorim
