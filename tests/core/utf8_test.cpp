#include "core/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace vellorim {
namespace {

using Kind = Utf8Front::Kind;

TEST(Utf8, FrontOfTextIsACharacterAnUnfinishedOneOrNone) {
  struct Case {
    std::string bytes;
    Kind kind;
    char32_t character;
    size_t length;
  };
  const Case cases[] = {
      {"A", Kind::Character, U'A', 1},
      {"\xC3\xB6x", Kind::Character, U'ö', 2},
      {"\xE2\x82\xAC", Kind::Character, U'€', 3},
      {"\xF0\x9F\x98\x80", Kind::Character, U'😀', 4},
      {"\xF4\x8F\xBF\xBF", Kind::Character, 0x10FFFF, 4},
      {"\xEF\xBF\xBF", Kind::Character, 0xFFFF, 3},
      {"", Kind::Incomplete, 0, 1},
      {"\xC3", Kind::Incomplete, 0, 1},
      {"\xE2\x82", Kind::Incomplete, 0, 1},
      {"\xF0\x9F\x98", Kind::Incomplete, 0, 1},
      {"\x80", Kind::Invalid, 0, 1},          // a continuation byte first
      {"\xC0\xAF", Kind::Invalid, 0, 1},      // overlong '/'
      {"\xC1\xBF", Kind::Invalid, 0, 1},      // overlong
      {"\xE0\x80\xAF", Kind::Invalid, 0, 1},  // overlong, three bytes
      {"\xE0\x9F", Kind::Invalid, 0, 1},      // overlong already at the second byte
      {"\xF0\x80\x80\xAF", Kind::Invalid, 0, 1},
      {"\xED\xA0\x80", Kind::Invalid, 0, 1},      // a surrogate
      {"\xF4\x90\x80\x80", Kind::Invalid, 0, 1},  // past U+10FFFF
      {"\xF5\x80\x80\x80", Kind::Invalid, 0, 1},
      {"\xC3(", Kind::Invalid, 0, 1},  // the second byte no continuation
      {"\x94", Kind::Invalid, 0, 1},   // code page 437's ö
  };
  for (const Case& c : cases) {
    Utf8Front front = DecodeUtf8Front(c.bytes);
    EXPECT_EQ(front.kind, c.kind) << testing::PrintToString(c.bytes);
    if (c.kind == Kind::Character) {
      EXPECT_EQ(front.character, c.character) << testing::PrintToString(c.bytes);
      EXPECT_EQ(front.length, c.length) << testing::PrintToString(c.bytes);
      EXPECT_EQ(EncodeUtf8(c.character), c.bytes.substr(0, c.length));
    }
  }
}

TEST(Utf8, WholeTextIsValidOnlyWhenEveryCharacterIs) {
  EXPECT_TRUE(IsValidUtf8(""));
  EXPECT_TRUE(
      IsValidUtf8("G\xC3\xB6"
                  "del"));
  EXPECT_FALSE(
      IsValidUtf8("G\x94"
                  "del"));
  EXPECT_FALSE(IsValidUtf8("G\xC3"));
}

}  // namespace
}  // namespace vellorim
