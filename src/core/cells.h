// Characters as a terminal's cells hold them: how many cells each takes, and the character
// that stands in for one that would act on the terminal instead of being drawn.
#pragma once

#include <string>
#include <string_view>

namespace vellorim {

// The cells a character takes on a terminal: 2 for a wide one, 0 for a combining mark or
// another that draws nothing by itself, 1 for every other one (controls included, as the
// code-page 437 screen draws each byte in a cell).
int CellWidth(char32_t character);

// The character a screen draws for this one: a C0 control or DEL as its code-page 437
// glyph; any other control, a format or separator character, a surrogate or an unassigned
// code point as '?'; every other character as itself.
char32_t ShownCharacter(char32_t character);

// A line of either character set (see charset.h) as the characters it stands for, each
// shown as ShownCharacter gives it, in UTF-8: safe to write on any terminal or log.
std::string ShownText(std::string_view line);

}  // namespace vellorim
