#include "core/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace vellorim {
namespace {

TEST(Cp437, GlyphsOfControlAndHighBytes) {
  struct Case {
    uint8_t byte;
    const char* glyph;
  };
  for (const Case& c : {Case{0, " "}, Case{1, "☺"}, Case{7, "•"}, Case{10, "◙"}, Case{13, "♪"}, Case{27, "←"},
                        Case{'A', "A"}, Case{127, "⌂"}, Case{0x80, "Ç"}, Case{0x9B, "¢"}, Case{0xB3, "│"},
                        Case{0xC9, "╔"}, Case{0xE1, "ß"}, Case{0xFE, "■"}, Case{0xFF, "\u00A0"}}) {
    EXPECT_EQ(Cp437Glyph(c.byte), c.glyph) << "byte " << int(c.byte);
  }
}

// No byte may reach a terminal as a control character: every glyph is one printable
// character, and the glyphs tell the bytes apart (only byte 0 shares the blank).
TEST(Cp437, EveryByteIsOnePrintableCharacterThatMapsBack) {
  for (int byte = 1; byte < 256; ++byte) {
    std::string glyph(Cp437Glyph(static_cast<uint8_t>(byte)));
    unsigned char lead = static_cast<unsigned char>(glyph[0]);
    ASSERT_FALSE(lead < 0x20 || lead == 0x7F) << "byte " << byte;
    ASSERT_FALSE(lead == 0xC2 && static_cast<unsigned char>(glyph[1]) < 0xA0) << "byte " << byte;  // C1
    char32_t character = lead < 0x80   ? lead
                         : lead < 0xE0 ? ((lead & 0x1F) << 6) | (glyph[1] & 0x3F)
                                       : ((lead & 0x0F) << 12) | ((glyph[1] & 0x3F) << 6) | (glyph[2] & 0x3F);
    EXPECT_EQ(Cp437Byte(character), byte) << "byte " << byte;
  }
}

TEST(Cp437, CharactersOutsideTheCodePageHaveNoByte) {
  EXPECT_EQ(Cp437Byte(U'€'), std::nullopt);
  EXPECT_EQ(Cp437Byte(U'ą'), std::nullopt);
  EXPECT_EQ(Cp437Byte(U' '), 32);
}

}  // namespace
}  // namespace vellorim
