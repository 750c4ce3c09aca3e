#include "linux/terminal_keyboard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "linux/terminfo.h"

namespace vellorim {
namespace {

const std::vector<KeySequence> kKeys = {{"\x1bOA", 72}, {"\x1b[A", 72},   {"\x1b[5~", 73},
                                        {"\x1bOP", 59}, {"\x1b[15~", 63}, {"\x1b[3~", 83}};

// A key without a character is two bytes, NUL and then its scan code. Built from single
// characters, because a string made from a literal would end at the NUL.
std::string Key(uint8_t scan_code) { return std::string{'\0', static_cast<char>(scan_code)}; }

// Every key the bytes give, and what stays held back.
struct Decoded {
  std::vector<std::string> keys;
  std::string held;
};

// Next takes the bytes it has used off the front of this copy, so whatever remains when it gives
// no key is the held part.
Decoded DecodeAll(std::string bytes, bool input_paused) {
  KeyDecoder decoder(kKeys);
  Decoded result;
  while (std::optional<std::string> key = decoder.Next(bytes, input_paused)) result.keys.push_back(*key);
  result.held = bytes;
  return result;
}

struct Case {
  const char* what;
  std::string bytes;
  // Tells the decoder to stop waiting for the rest of a sequence: a held "\x1b[" then comes out as
  // two keys, Esc and "[".
  bool input_paused;
  std::vector<std::string> keys;
  std::string held;
};

TEST(KeyDecoder, TurnsTerminalBytesIntoPcKeys) {
  const std::vector<Case> cases = {
      {"ordinary keys", "7/4\r", false, {"7", "/", "4", "\r"}, ""},
      {"backspace and control keys", "\x7f\b\x03", false, {"\x7f", "\b", "\x03"}, ""},
      {"cursor up in either mode", "\x1bOA\x1b[A", false, {Key(72), Key(72)}, ""},
      {"page up, F1, F5, Del", "\x1b[5~\x1bOP\x1b[15~\x1b[3~", false, {Key(73), Key(59), Key(63), Key(83)}, ""},
      {"a key between letters", "a\x1b[Ab", false, {"a", Key(72), "b"}, ""},
      {"the start of a sequence waits", "\x1b[", false, {}, "\x1b["},
      {"a lone Esc waits for more", "\x1b", false, {}, "\x1b"},
      {"a lone Esc once input pauses", "\x1b", true, {"\x1b"}, ""},
      {"an unfinished start once input pauses", "\x1b[", true, {"\x1b", "["}, ""},
      {"an unknown sequence is dropped", "\x1b[1;5Ax", false, {"x"}, ""},
      {"Alt and a letter", "\x1bx", false, {"\x1b", "x"}, ""},
      {"UTF-8 to code page 437", "\xC3\xA9\xE2\x95\x94", false, {"\x82", "\xC9"}, ""},
      {"a character the code page lacks", "\xE2\x82\xACz", false, {"z"}, ""},
      {"half a character waits", "\xC3", false, {}, "\xC3"},
      {"half a character once input pauses", "\xC3", true, {"\xC3"}, ""},
      {"a byte that is not UTF-8", "\xE9x", false, {"\xE9", "x"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Decoded decoded = DecodeAll(c.bytes, c.input_paused);
    EXPECT_EQ(decoded.keys, c.keys);
    EXPECT_EQ(decoded.held, c.held);
  }
}

TEST(KeyDecoder, TakesTheKeyStringsOfTheTerminal) {
  std::FILE* file = std::tmpfile();
  setenv("TERM", "xterm", 1);
  ASSERT_TRUE(terminfo::Load(fileno(file)));
  std::vector<KeySequence> keys = TerminfoKeySequences();
  std::fclose(file);
  auto has = [&](std::string bytes, uint8_t scan_code) {
    for (const KeySequence& key : keys) {
      if (key.bytes == bytes && key.scan_code == scan_code) return true;
    }
    return false;
  };
  EXPECT_TRUE(has("\x1bOA", 72));  // as terminfo gives it
  EXPECT_TRUE(has("\x1b[A", 72));  // and as the terminal sends it in its normal mode
  EXPECT_TRUE(has("\x1b[B", 80));
  EXPECT_TRUE(has("\x1bOH", 71));
  EXPECT_TRUE(has("\x1bOF", 79));
  EXPECT_TRUE(has("\x1b[5~", 73));
  EXPECT_TRUE(has("\x1b[6~", 81));
  EXPECT_TRUE(has("\x1b[2~", 82));
  EXPECT_TRUE(has("\x1b[3~", 83));
  EXPECT_TRUE(has("\x1bOP", 59));
  EXPECT_TRUE(has("\x1b[21~", 68));
  EXPECT_TRUE(has("\x1bh", 35));  // Alt-H, the operator's key to end a call
  EXPECT_TRUE(has("\x1bH", 35));
}

}  // namespace
}  // namespace vellorim
