// How the caller's bytes fall into keys, and what the prompts do with the keys of today's
// terminals: escape sequences are dropped, a UTF-8 caller's character is one key.
#include "terminal/caller_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/caller_line.h"
#include "terminal/page_pause.h"
#include "terminal/read_line.h"

namespace vellorim::testing {
namespace {

struct SplitCase {
  const char* what;
  std::string bytes;
  Charset charset;
  std::vector<std::string> keys;  // taken before the line goes quiet
  std::string left;               // waiting for more bytes
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.what; }

class CallerKeySplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CallerKeySplit, KeysAndWhatWaits) {
  const SplitCase& c = GetParam();
  std::string pending = c.bytes;
  std::vector<std::string> keys;
  while (std::optional<std::string> key = TakeCallerKey(pending, false, c.charset)) keys.push_back(*key);
  EXPECT_EQ(keys, c.keys);
  EXPECT_EQ(pending, c.left);
}

const std::string kE = "\xC3\xA9";  // é in UTF-8

INSTANTIATE_TEST_SUITE_P(
    Bytes, CallerKeySplit,
    ::testing::Values(
        SplitCase{"CursorKeysInBothModes", "1\x1b[A\x1bOB2", Charset::Cp437, {"1", "\x1b[A", "\x1bOB", "2"}, ""},
        SplitCase{"FunctionKeyWithParameters", "\x1b[15;2~x", Charset::Cp437, {"\x1b[15;2~", "x"}, ""},
        SplitCase{"CursorPositionReport", "\x1b[12;40R", Charset::Cp437, {"\x1b[12;40R"}, ""},
        SplitCase{"EscBeforeAnOrdinaryKey", "\x1bx", Charset::Cp437, {"\x1b", "x"}, ""},
        SplitCase{"EscBeforeEsc", "\x1b\x1b[C", Charset::Cp437, {"\x1b", "\x1b[C"}, ""},
        SplitCase{"ControlByteBreaksASequence", "\x1b[1\r", Charset::Cp437, {"\x1b", "[", "1", "\r"}, ""},
        SplitCase{"SequenceNotYetWhole", "7\x1b[1;", Charset::Cp437, {"7"}, "\x1b[1;"},
        SplitCase{"LoneEscWaits", "\x1b", Charset::Cp437, {}, "\x1b"},
        SplitCase{"Utf8CharacterIsOneKey", "a" + kE + "b", Charset::Utf8, {"a", kE, "b"}, ""},
        SplitCase{"Utf8CharacterNotYetWhole", "\xE2\x82", Charset::Utf8, {}, "\xE2\x82"},
        SplitCase{"InvalidUtf8ByteIsAKey",
                  "\xFF"
                  "a",
                  Charset::Utf8,
                  {"\xFF", "a"},
                  ""},
        SplitCase{"Cp437CallerSendsBytes", kE, Charset::Cp437, {"\xC3", "\xA9"}, ""}),
    [](const auto& info) { return std::string(info.param.what); });

// The keys of today's terminals, each sent whole and followed by a typed "x": every one is a
// single key, and nothing of it is left to reach a prompt as typing.
struct TerminalKey {
  const char* terminal;
  const char* key;
  std::string bytes;
};

TEST(TerminalKeys, EverySequenceAKeyboardSendsIsOneKey) {
  const TerminalKey table[] = {
      {"xterm", "Up", "\x1b[A"},
      {"xterm", "Up in application mode", "\x1bOA"},
      {"xterm", "Home", "\x1b[H"},
      {"xterm", "Home in application mode", "\x1bOH"},
      {"xterm", "F1", "\x1bOP"},
      {"xterm", "F5", "\x1b[15~"},
      {"xterm", "F12", "\x1b[24~"},
      {"xterm", "Shift-F1", "\x1b[1;2P"},
      {"xterm", "Ctrl-Right", "\x1b[1;5C"},
      {"xterm", "Alt-Shift-F10", "\x1b[21;4~"},
      {"xterm", "Shift-Tab", "\x1b[Z"},
      {"xterm", "Insert", "\x1b[2~"},
      {"xterm", "keypad Enter", "\x1bOM"},
      {"xterm", "pasted text begins", "\x1b[200~"},
      {"xterm", "focus in", "\x1b[I"},
      {"konsole", "Shift-F1", "\x1bO2P"},
      {"VT220", "F6", "\x1b[17~"},
      {"VT220", "F20", "\x1b[34~"},
      {"VT220", "Find", "\x1b[1~"},
      {"VT220", "Next Screen", "\x1b[6~"},
      {"VT220", "keypad PF1", "\x1bOP"},
      {"VT220", "keypad 5", "\x1bOu"},
      {"Linux console", "F1", "\x1b[[A"},
      {"Linux console", "F3", "\x1b[[C"},
      {"Linux console", "F5", "\x1b[[E"},
      {"Linux console", "F6", "\x1b[17~"},
      {"Linux console", "End", "\x1b[4~"},
      {"Linux console", "Delete", "\x1b[3~"},
      {"rxvt", "F1", "\x1b[11~"},
      {"rxvt", "Shift-Up", "\x1b[a"},
      {"rxvt", "Ctrl-Up", "\x1bOa"},
      {"rxvt", "Shift-Insert", "\x1b[2$"},
      {"rxvt", "Shift-F11", "\x1b[23$"},
      {"rxvt", "Ctrl-F1", "\x1b[11^"},
      {"rxvt", "Ctrl-Shift-F1", "\x1b[23@"},
      {"rxvt", "Home", "\x1b[7~"},
      {"PuTTY", "F1", "\x1b[11~"},
      {"PuTTY, Linux mode", "F1", "\x1b[[A"},
      {"PuTTY, SCO mode", "F1", "\x1b[M"},
      {"PuTTY, VT100+ mode", "F1", "\x1bOP"},
      {"PuTTY", "Ctrl-Up", "\x1bOA"},
      {"PuTTY", "Home", "\x1b[1~"},
  };
  for (const TerminalKey& k : table) {
    for (Charset charset : {Charset::Cp437, Charset::Utf8}) {
      std::string pending = k.bytes + "x";
      std::vector<std::string> keys;
      while (std::optional<std::string> key = TakeCallerKey(pending, false, charset)) keys.push_back(*key);
      EXPECT_EQ(keys, (std::vector<std::string>{k.bytes, "x"})) << k.terminal << " " << k.key;
      // Sent alone, the key waits for nothing once the line is quiet.
      pending = k.bytes;
      EXPECT_EQ(TakeCallerKey(pending, false, charset), k.bytes) << k.terminal << " " << k.key;
    }
  }
}

TEST(CallerKeyQuiet, TheStartOfAKeyIsTakenAsItStands) {
  std::string pending = "\x1b[1;";
  EXPECT_EQ(TakeCallerKey(pending, true, Charset::Cp437), "\x1b[1;");
  pending = "\xE2\x82";
  EXPECT_EQ(TakeCallerKey(pending, true, Charset::Utf8), "\xE2");
  EXPECT_EQ(TakeCallerKey(pending, true, Charset::Utf8), "\x82");
  EXPECT_EQ(pending, "");
}

TEST(CallerKeyQuiet, AnEndlessSequenceIsNone) {
  std::string pending = "\x1b[" + std::string(100, '1');
  EXPECT_EQ(TakeCallerKey(pending, false, Charset::Cp437), "\x1b");
}

class PromptKeys : public ::testing::Test {
 protected:
  CallerLine line;
  CallHarness& call = line.call;
};

// Cursor keys, a function key and a lone Esc (the line went quiet after it) leave no trace.
TEST_F(PromptKeys, ReadLineDropsEscapeSequences) {
  call.kit.chunks = {"1\x1b[A\x1b[D", "2/2\x1b[15~", "\x1b", "", "", "5\x1bOB\r"};
  EXPECT_EQ(ReadLine(), "12/25");
  EXPECT_EQ(call.Sent(), "12/25\r\n");
  EXPECT_EQ(call.ScreenRow(1), "12/25");
}

// The Esc key of the local keyboard is dropped the same way in a local call.
TEST_F(PromptKeys, ALocalEscIsDroppedToo) {
  line.InLocalMode();
  call.host.keys = {"\x1b", "1", "\x1b", "\r"};
  EXPECT_EQ(ReadLine(), "1");
  EXPECT_EQ(call.ScreenRow(1), "1");
}

TEST_F(PromptKeys, PagePauseWaitsPastEscapeSequences) {
  call.kit.chunks = {"\x1b[B\x1b[6~n"};
  PagePause();
  EXPECT_EQ(call.Sent(), " [C]ontinue, [S]top, [N]onstop: N" + Erased(33));
  EXPECT_TRUE(Terminal.Nonstop);
}

// The receive buffer is emptied with the start of a key that waited in it.
TEST_F(PromptKeys, FlushingInputDropsAHalfSequence) {
  Terminal.CallerBytes = "\x1b[";
  call.kit.chunks = {"A\r"};
  SerialFlushInput();
  EXPECT_EQ(ReadLine(), "A");
}

TEST_F(PromptKeys, AUtf8CallersCharacterIsOneKeyForEchoBackspaceAndThePause) {
  Terminal.CallerCharset = Charset::Utf8;
  call.kit.chunks = {"a" + kE, "\b" + kE + "\r"};
  EXPECT_EQ(ReadLine(), "a" + kE);
  EXPECT_EQ(call.Sent(), "a" + kE + "\b \b" + kE + "\r\n");
  call.kit.sent.clear();
  call.kit.chunks = {kE};
  PagePause();
  EXPECT_EQ(call.Sent(), " [C]ontinue, [S]top, [N]onstop: " + kE + Erased(33));
}

}  // namespace
}  // namespace vellorim::testing
