#include "core/charset.h"

#include <gtest/gtest.h>

#include <string>

namespace vellorim {
namespace {

TEST(Charset, ALineIsUtf8OnlyWhenWellFormedWithAMultiByteCharacter) {
  EXPECT_TRUE(IsUtf8Line("G\xC3\xB6" "del"));
  EXPECT_FALSE(IsUtf8Line("Godel"));           // ASCII is read as code page 437
  EXPECT_FALSE(IsUtf8Line("G\x94" "del"));     // code page 437's ö
  EXPECT_FALSE(IsUtf8Line("\xC3\xB6 and \x94"));  // a mix is not UTF-8
  EXPECT_FALSE(IsUtf8Line("\xC0\xAF"));        // overlong
}

TEST(Charset, EachKindOfLineReachesEachKindOfCaller) {
  struct Case {
    std::string line;
    std::string cp437;
    std::string utf8;
  };
  const Case cases[] = {
      {"Pe\xC3\xB1" "aloza", "Pe\xA4" "aloza", "Pe\xC3\xB1" "aloza"},      // ñ is in code page 437
      {"Pe\xA4" "aloza", "Pe\xA4" "aloza", "Pe\xC3\xB1" "aloza"},          // and from a 437 file
      {"Dvo\xC5\x99\xC3\xA1k", "Dvor\xA0k", "Dvo\xC5\x99\xC3\xA1k"},       // ř without its accent
      {"\xE0\xB8\x81 \xD0\x96", "? ?", "\xE0\xB8\x81 \xD0\x96"},           // Thai, Cyrillic: ?
      {"\x1B[1;33mA\xC9\x0D", "\x1B[1;33mA\xC9\x0D", "\x1B[1;33mA\xE2\x95\x94\x0D"},  // controls pass
      {"plain", "plain", "plain"},
      // Glyphs of control bytes would act as controls (a note is CR, an arrow ESC): '?'.
      {"\xE2\x99\xAA\xE2\x86\x90 \xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\x94 \xE2\x80\xA6 5 \xE2\x82\xAC",
       "?? \"q\" - ... 5 EUR",
       "\xE2\x99\xAA\xE2\x86\x90 \xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\x94 \xE2\x80\xA6 5 \xE2\x82\xAC"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LineForCharset(c.line, Charset::Cp437), c.cp437) << testing::PrintToString(c.line);
    EXPECT_EQ(LineForCharset(c.line, Charset::Utf8), c.utf8) << testing::PrintToString(c.line);
  }
}

// Only the characters that became '?' are counted as lost: stand-ins keep the text readable.
TEST(Charset, CountsTheCharactersWithoutAFormInCodePage437) {
  size_t unconverted = 0;
  EXPECT_EQ(Utf8ToCp437("\xC5\x81\xC3\xB3" "d\xC5\xBA \xE0\xB8\x81\xE0\xB8\x82 \xE2\x80\x9C\xE2\x82\xAC\xE2\x80\x9D", unconverted),
            "L\xA2" "dz ?? \"EUR\"");
  EXPECT_EQ(unconverted, 2u);
}

// Text already converted for a caller is never converted twice.
TEST(Charset, ConvertedTextStaysAsItIs) {
  for (std::string line : {"G\xC3\xB6" "del", "G\x94" "del", "\xC9\xCD\xBB"}) {
    std::string utf8 = LineForCharset(line, Charset::Utf8);
    EXPECT_EQ(LineForCharset(utf8, Charset::Utf8), utf8);
    std::string cp437 = LineForCharset(line, Charset::Cp437);
    EXPECT_EQ(LineForCharset(cp437, Charset::Cp437), cp437);
  }
}

}  // namespace
}  // namespace vellorim
