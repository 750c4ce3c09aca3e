// The two character sets of the door's text. A file's line, a name from a drop file or the
// board's name is code page 437 or UTF-8, told line by line; the caller's terminal takes one
// of the two. Text is converted once, on its way to the caller.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vellorim {

enum class Charset { Cp437, Utf8 };

// "CP437" or "UTF-8", as MIRALCON.CFG's CHARSET= names them.
std::string_view CharsetName(Charset charset);

// Whether a line is UTF-8 text: well formed UTF-8 that holds a character of two bytes or more.
// Any other line (plain ASCII included) is code page 437.
bool IsUtf8Line(std::string_view line);
Charset LineCharset(std::string_view line);

// A line of either kind as a caller of this character set gets it.
// For a code-page 437 caller, a UTF-8 line's ASCII stays as it is, its other characters
// (each letter joined first with the accents written after it) become their code-page 437
// bytes, else their ASCII form (typographic quotes, dashes and the ellipsis: " - ...), else
// the letter without its accent, else '?'. For a UTF-8 caller, a code-page 437 line's
// bytes become their glyphs, but for the C0 controls (ESC among them), which pass as they are.
std::string LineForCharset(std::string_view line, Charset charset);
// The same for text whose character set is known, such as a piece of a line told as a whole.
std::string TextForCharset(std::string_view text, Charset text_charset, Charset charset);

// The characters of a text in a character set: its bytes in code page 437; in UTF-8 its
// characters, a byte that starts none counted as one.
size_t CharacterCount(std::string_view text, Charset charset);

// The characters a line of either kind stands for: a UTF-8 line's characters, or each byte's
// code-page 437 glyph.
std::u32string LineCharacters(std::string_view line);

// What a terminal of this character set shows for bytes sent to it: each byte's glyph, or
// the UTF-8 characters (a letter joined with the accents written after it), a byte that
// starts none shown as '?'.
std::u32string CallerCharacters(std::string_view bytes, Charset charset);

// Well-formed UTF-8 text in code page 437, as a code-page 437 caller gets it (above);
// `unconverted` counts the characters that had no form there and became '?'.
std::string Utf8ToCp437(std::string_view utf8, size_t& unconverted);

}  // namespace vellorim
