#include "core/ascii.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace vellorim {
namespace {

// Every byte but A to Z and a to z stays: bytes above 127, digits, '@', '[', '`' and '{' sit
// beside the letters.
const std::string kMixed = "I@AZ[`az{09 \xC7\xFD\xDD\xE7";

TEST(AsciiCase, ChangesOnlyTheAsciiLetters) {
  EXPECT_EQ(LowerCasedAscii(kMixed), "i@az[`az{09 \xC7\xFD\xDD\xE7");
  EXPECT_EQ(UpperCasedAscii(kMixed), "I@AZ[`AZ{09 \xC7\xFD\xDD\xE7");
}

// In a Turkish locale the C library lowers 'I' to a dotless i and raises 'i' to a dotted
// capital; DOS names and the calendar files' keywords must not follow it.
TEST(AsciiCase, IgnoresATurkishLocale) {
  std::string before = std::setlocale(LC_CTYPE, nullptr);
  if (!std::setlocale(LC_CTYPE, "tr_TR.ISO-8859-9") && !std::setlocale(LC_CTYPE, "tr_TR")) {
    GTEST_SKIP() << "no Turkish single-byte locale installed";
  }
  std::string lower = LowerCasedAscii("DIVALI"), upper = UpperCasedAscii("divali");
  std::setlocale(LC_CTYPE, before.c_str());
  EXPECT_EQ(lower, "divali");
  EXPECT_EQ(upper, "DIVALI");
}

}  // namespace
}  // namespace vellorim
