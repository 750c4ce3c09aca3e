#include "core/ascii.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <filesystem>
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

// A Turkish single-byte locale compiled into a scratch directory, for this process: the
// machine need not have it generated. Empty when the locale's sources are not installed.
std::string CompileTurkishLocale() {
  char scratch[] = "/tmp/vellorim-locale-XXXXXX";
  if (!mkdtemp(scratch)) return "";
  std::string command = std::string("localedef -i tr_TR -f ISO-8859-9 ") + scratch + "/tr_TR.ISO-8859-9 2>/dev/null";
  if (std::system(command.c_str()) != 0) return "";
  setenv("LOCPATH", scratch, 1);
  return scratch;
}

// In a Turkish locale the C library lowers 'I' to a dotless i and raises 'i' to a dotted
// capital; DOS names and the calendar files' keywords must not follow it.
TEST(AsciiCase, IgnoresATurkishLocale) {
  std::string locales = CompileTurkishLocale();
  std::string before = std::setlocale(LC_CTYPE, nullptr);
  if (locales.empty() || !std::setlocale(LC_CTYPE, "tr_TR.ISO-8859-9")) {
    GTEST_SKIP() << "no Turkish locale: localedef or the sources of the locales package missing";
  }
  int locale_lower_i = std::tolower('I');
  std::string lower = LowerCasedAscii("DIVALI"), upper = UpperCasedAscii("divali");
  std::setlocale(LC_CTYPE, before.c_str());
  unsetenv("LOCPATH");
  std::filesystem::remove_all(locales);
  EXPECT_NE(locale_lower_i, 'i');  // the locale really was in force
  EXPECT_EQ(lower, "divali");
  EXPECT_EQ(upper, "DIVALI");
}

}  // namespace
}  // namespace vellorim
