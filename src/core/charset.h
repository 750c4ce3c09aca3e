// The two character sets of the door's text. A file's line, a name from a drop file or the
// board's name is code page 437 or UTF-8, told line by line; the caller's terminal takes one
// of the two. Text is converted once, on its way to the caller.
#pragma once

#include <string>
#include <string_view>

namespace vellorim {

enum class Charset { Cp437, Utf8 };

// Whether a line is UTF-8 text: well formed UTF-8 that holds a character of two bytes or more.
// Any other line (plain ASCII included) is code page 437.
bool IsUtf8Line(std::string_view line);

// A line of either kind as a caller of this character set gets it.
// For a code-page 437 caller, a UTF-8 line's characters become their code-page 437 bytes,
// else the letter without its accent, else '?'. For a UTF-8 caller, a code-page 437 line's
// bytes become their glyphs, but for the C0 controls (ESC among them), which pass as they are.
std::string LineForCharset(std::string_view line, Charset charset);

// Well-formed UTF-8 text in code page 437, as a code-page 437 caller gets it: ASCII as it is,
// each other character as its byte from 128 up (never a control byte), else a stand-in: the
// letter without its accent, plain quotes and dashes, "..." and "EUR"; else '?'. `unconverted`
// counts the characters that became '?'.
std::string Utf8ToCp437(std::string_view utf8, size_t& unconverted);

}  // namespace vellorim
