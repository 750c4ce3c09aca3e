#include "core/charset.h"

#include <gtest/gtest.h>

#include <string>

namespace vellorim {
namespace {

TEST(Charset, ALineIsUtf8OnlyWhenWellFormedWithAMultiByteCharacter) {
  EXPECT_TRUE(
      IsUtf8Line("G\xC3\xB6"
                 "del"));
  EXPECT_FALSE(IsUtf8Line("Godel"));  // ASCII is read as code page 437
  EXPECT_FALSE(
      IsUtf8Line("G\x94"
                 "del"));                         // code page 437's ö
  EXPECT_FALSE(IsUtf8Line("\xC3\xB6 and \x94"));  // a mix is not UTF-8
  EXPECT_FALSE(IsUtf8Line("\xC0\xAF"));           // overlong
}

TEST(Charset, EachKindOfLineReachesEachKindOfCaller) {
  struct Case {
    std::string line;
    std::string cp437;
    std::string utf8;
  };
  const Case cases[] = {
      {"Pe\xC3\xB1"
       "aloza",
       "Pe\xA4"
       "aloza",
       "Pe\xC3\xB1"
       "aloza"},  // ñ is in code page 437
      {"Pe\xA4"
       "aloza",
       "Pe\xA4"
       "aloza",
       "Pe\xC3\xB1"
       "aloza"},                                                                      // and from a 437 file
      {"Dvo\xC5\x99\xC3\xA1k", "Dvor\xA0k", "Dvo\xC5\x99\xC3\xA1k"},                  // ř without its accent
      {"\xE0\xB8\x81 \xD0\x96", "? ?", "\xE0\xB8\x81 \xD0\x96"},                      // Thai, Cyrillic: ?
      {"\x1B[1;33mA\xC9\x0D", "\x1B[1;33mA\xC9\x0D", "\x1B[1;33mA\xE2\x95\x94\x0D"},  // controls pass
      {"\x1B[1;33mG\xC3\xB6"
       "del\x7F",
       "\x1B[1;33mG\x94"
       "del\x7F",
       "\x1B[1;33mG\xC3\xB6"
       "del\x7F"},
      {"M"
       "e\xCC\x81"
       "dico",
       "M\x82"
       "dico",
       "M"
       "e\xCC\x81"
       "dico"},  // é as e and an accent after it
      {"x\xCC\x83 \xE1\xBB\x87 \xC8\x99", "x e s", "x\xCC\x83 \xE1\xBB\x87 \xC8\x99"},  // x̃, ệ, ș: the letters
      {"plain", "plain", "plain"},
      // Glyphs of control bytes would act as controls (a note is CR, an arrow ESC): '?'.
      {"\xE2\x99\xAA\xE2\x86\x90 \xE2\x8C\x82 \xE2\x99\xA5", "?? ? ?",
       "\xE2\x99\xAA\xE2\x86\x90 \xE2\x8C\x82 \xE2\x99\xA5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LineForCharset(c.line, Charset::Cp437), c.cp437) << testing::PrintToString(c.line);
    EXPECT_EQ(LineForCharset(c.line, Charset::Utf8), c.utf8) << testing::PrintToString(c.line);
  }
}

// Only the characters that became '?' are counted as lost: a letter without its accent is kept.
TEST(Charset, CountsTheCharactersWithoutAFormInCodePage437) {
  size_t unconverted = 0;
  EXPECT_EQ(Utf8ToCp437("\xC5\x81\xC3\xB3"
                        "d\xC5\xBA \xE0\xB8\x81\xE0\xB8\x82 \xE1\xBB\x87 \xE2\x99\xAA",
                        unconverted),
            "L\xA2"
            "dz ?? e ?");
  EXPECT_EQ(unconverted, 3u);
}

// Text already converted for a caller is never converted twice.
TEST(Charset, ConvertedTextStaysAsItIs) {
  for (std::string line : {"G\xC3\xB6"
                           "del",
                           "G\x94"
                           "del",
                           "\xC9\xCD\xBB"}) {
    std::string utf8 = LineForCharset(line, Charset::Utf8);
    EXPECT_EQ(LineForCharset(utf8, Charset::Utf8), utf8);
    std::string cp437 = LineForCharset(line, Charset::Cp437);
    EXPECT_EQ(LineForCharset(cp437, Charset::Cp437), cp437);
  }
}

// What a terminal shows for bytes sent to it: a code-page 437 one a glyph for every byte, a
// UTF-8 one the characters, with '?' for each byte that starts none.
TEST(Charset, EachKindOfTerminalShowsItsCharacters) {
  EXPECT_EQ(CallerCharacters("G\xC3\xB6\x1B", Charset::Cp437), U"G\u251C\u2562\u2190");
  EXPECT_EQ(CallerCharacters("G\xC3\xB6\x1B", Charset::Utf8), U"G\u00F6\x1B");
  EXPECT_EQ(CallerCharacters("\xC3 \xE2\x82", Charset::Utf8), U"? ??");
  EXPECT_EQ(LineCharacters("G\xC3\xB6"
                           "del"),
            U"G\u00F6"
            "del");
  EXPECT_EQ(LineCharacters("G\x94"
                           "del"),
            U"G\u00F6"
            "del");
  EXPECT_EQ(CallerCharacters("Me\xCC\x81"
                             "dico",
                             Charset::Utf8),
            U"M\u00E9"
            "dico");
}

}  // namespace
}  // namespace vellorim
