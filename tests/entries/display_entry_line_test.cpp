// Breaking an entry line into screen lines: what the caller receives and the local screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/records.h"
#include "entries/display_line.h"
#include "entries/show_categories.h"

namespace vellorim::testing {
namespace {

// A text of `length` letters with the given characters at the given columns (from 1).
std::string Text(size_t length, std::vector<std::pair<size_t, char>> marks = {}) {
  std::string text;
  for (size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
  for (auto [column, c] : marks) text[column - 1] = c;
  return text;
}

struct BreakCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;  // the screen lines the caller receives, in order
};

// The caller receives the text as these screen lines, each in light cyan.
void ExpectPieces(const BreakCase& c) {
  DisplayLine line;
  SendEntryLine(c.text);
  std::string expected;
  for (const std::string& piece : c.lines) expected += Shown(piece);
  EXPECT_EQ(line.call.Sent(), expected) << c.name;
}

TEST(SendEntryLine, BreaksAtTheRightmostBlankOrTabFromColumn79DownTo13) {
  const std::string t78 = Text(78, {{20, ' '}, {60, ' '}});
  const std::string t79 = Text(79, {{40, ' '}});
  const std::string t79_last = Text(79, {{30, ' '}, {79, ' '}});
  const std::string tab = Text(100, {{20, ' '}, {50, '\t'}});
  const std::string two_blanks = Text(100, {{20, ' '}, {60, ' '}});
  const std::string only_front = Text(90, {{1, ' '}, {6, ' '}, {12, ' '}});
  const std::string long_entry = Text(200, {{40, ' '}, {75, ' '}, {110, ' '}, {140, ' '}, {170, ' '}});
  const BreakCase cases[] = {
      {"empty", "", {}},
      {"one blank", " ", {" "}},
      {"78 characters", t78, {t78}},
      {"79 characters, a blank in column 40", t79, {t79.substr(0, 39), Blanks(12) + t79.substr(39)}},
      {"a blank in column 79", t79_last, {t79_last.substr(0, 78), Blanks(13)}},
      {"a tab is a break and stays with the rest", tab, {tab.substr(0, 49), Blanks(12) + tab.substr(49)}},
      {"the rightmost of two blanks", two_blanks, {two_blanks.substr(0, 59), Blanks(12) + two_blanks.substr(59)}},
      {"90 characters, blanks only in columns 1 to 12", only_front, {only_front}},
      {"three breaks",
       long_entry,
       {long_entry.substr(0, 74), Blanks(12) + long_entry.substr(74, 65), Blanks(12) + long_entry.substr(139)}},
  };
  for (const BreakCase& c : cases) ExpectPieces(c);
}

// The only break behind 12 blanks stands in column 13: breaking there would send 12 blanks
// and rebuild the same text, so the word behind it goes out whole; here nothing follows it.
TEST(SendEntryLine, OnlyBreakInColumn13EndsWithTheRestAsOneLine) {
  const std::string behind_letters = Text(83, {{13, ' '}});
  const std::string behind_blanks = Blanks(13) + Text(70);
  const std::string tab_behind_blanks = Blanks(12) + "\t" + Text(70);
  // The break at column 51 leaves 12 blanks, the blank and 70 letters for the next pass.
  const std::string after_a_break = Text(50) + " " + Text(70);
  const BreakCase cases[] = {
      {"behind letters", behind_letters, {behind_letters.substr(0, 12), Blanks(12) + behind_letters.substr(12)}},
      {"behind 12 blanks", behind_blanks, {behind_blanks}},
      {"a tab behind 12 blanks", tab_behind_blanks, {tab_behind_blanks}},
      {"on the second pass", after_a_break, {Text(50), Blanks(13) + Text(70)}},
  };
  for (const BreakCase& c : cases) ExpectPieces(c);
}

// A word of 66 or more characters behind the break leaves no other break in columns 13 to
// 79: it goes out whole on its own line, and the rest of the entry is broken at its blanks.
TEST(SendEntryLine, ALongWordGoesOutWholeOnItsOwnLineAndBreakingGoesOn) {
  const std::string address = Text(50) + " " + Text(70) + " " + Text(30) + " " + Text(40);
  const std::string user = Blanks(12) + " " + Text(66) + "\t" + Text(20) + " " + Text(60);
  const std::string two_words = Text(20) + " " + Text(90) + " " + Text(80) + " end";
  const BreakCase cases[] = {
      {"a long word in the second piece",
       address,
       {Text(50), Blanks(13) + Text(70), Blanks(13) + Text(30), Blanks(13) + Text(40)}},
      {"a long word behind 12 blanks, a tab after it",
       user,
       {Blanks(13) + Text(66), Blanks(12) + "\t" + Text(20), Blanks(13) + Text(60)}},
      {"two long words in a row",
       two_words,
       {Text(20), Blanks(13) + Text(90), Blanks(13) + Text(80), Blanks(13) + "end"}},
  };
  for (const BreakCase& c : cases) ExpectPieces(c);
}

// Each letter of an ASCII text replaced by a character of two bytes (a UTF-8 line) or by
// a wide character of three; blanks and tabs stay.
std::string Twin(const std::string& ascii, const std::string& letter) {
  std::string text;
  for (char c : ascii) text += c == ' ' || c == '\t' ? std::string(1, c) : letter;
  return text;
}

// A UTF-8 line breaks where its ASCII twin breaks, as a UTF-8 caller receives it; a line of
// wide characters breaks at half the characters.
TEST(SendEntryLine, ColumnsAreCellsOnTheScreenNotBytes) {
  const std::string ascii = Text(200, {{40, ' '}, {75, ' '}, {110, ' '}, {140, ' '}, {170, ' '}});
  const std::vector<std::string> ascii_pieces = {ascii.substr(0, 74), Blanks(12) + ascii.substr(74, 65),
                                                 Blanks(12) + ascii.substr(139)};
  const std::string e_acute = "\xC3\xA9", wide = "\xE4\xB8\xAD";           // U+00E9, U+4E2D
  for (const std::string& letter : {e_acute, std::string("e\xCC\x81")}) {  // é; e and a combining acute
    DisplayLine line;
    Terminal.CallerCharset = Charset::Utf8;
    SendEntryLine(Twin(ascii, letter));
    std::string expected;
    for (const std::string& piece : ascii_pieces) expected += Shown(Twin(piece, letter));
    EXPECT_EQ(line.call.Sent(), expected) << letter;
  }
  // 38 wide characters fill 76 columns: with the blank and two more, the 79th column is reached.
  const std::string wide_text = Twin(Text(38), wide) + " " + Twin(Text(2), wide);
  DisplayLine line;
  Terminal.CallerCharset = Charset::Utf8;
  SendEntryLine(wide_text);
  EXPECT_EQ(line.call.Sent(), Shown(Twin(Text(38), wide)) + Shown(Blanks(13) + Twin(Text(2), wide)));
  EXPECT_EQ(line.call.ScreenRow(1), Twin(Text(38), wide));
  EXPECT_EQ(line.call.host.screen.At(1, 2).glyph, PcScreen::kRightHalf);
}

// A code-page 437 line stays one in every piece, even a piece whose bytes alone would read
// as UTF-8 (0xC3 0xA9, "├⌐"), so a UTF-8 caller gets each byte's glyph.
TEST(SendEntryLine, APieceKeepsTheCharacterSetOfItsLine) {
  DisplayLine line;
  Terminal.CallerCharset = Charset::Utf8;
  const std::string text = Text(60) + " \xC3\xA9 " + Text(30) + "\xFF";
  SendEntryLine(text);
  EXPECT_EQ(line.call.Sent(), Shown(Text(60) + " \u251C\u2310") + Shown(Blanks(13) + Text(30) + "\u00A0"));
}

TEST(SendEntryLine, LocalScreenShowsEachPieceOnItsOwnRowInLightCyan) {
  DisplayLine line;
  const std::string text = Text(79, {{40, ' '}});
  SendEntryLine(text);
  EXPECT_EQ(line.call.ScreenRow(1), text.substr(0, 39));
  EXPECT_EQ(line.call.ScreenRow(2), Blanks(12) + text.substr(39));
  EXPECT_EQ(line.call.host.screen.At(1, 1), (Cell{'a', 11, 0}));
  EXPECT_EQ(line.call.host.screen.At(2, 13), (Cell{' ', 11, 0}));
  EXPECT_EQ(line.call.host.screen.CursorRow(), 3);
}

TEST(SendEntryLine, WithoutColorNoSequenceReachesTheCaller) {
  DisplayLine line;
  Caller.AnsiColor = false;
  SendEntryLine("x");
  EXPECT_EQ(line.call.Sent(), "x\r\n");
  EXPECT_EQ(line.call.host.screen.At(1, 1), (Cell{'x', 7, 0}));
}

}  // namespace
}  // namespace vellorim::testing
