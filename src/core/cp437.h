// Code page 437, the PC's character set: the glyph of every byte, and the byte of a glyph.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vellorim {

// The glyph of a byte as the PC screen shows it, in UTF-8. Control bytes have glyphs too
// (1 is a smiling face, 27 a left arrow), so no byte ever comes out as a control character.
std::string_view Cp437Glyph(uint8_t byte);
// The same glyph as a Unicode character.
char32_t Cp437Character(uint8_t byte);

// The byte whose glyph is this Unicode character, if code page 437 has one.
std::optional<uint8_t> Cp437Byte(char32_t character);

}  // namespace vellorim
