#include "platform/pc_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace vellorim {
namespace {

TEST(PcScreen, WritesWrapAfterColumn80IntoTheNextRow) {
  PcScreen screen;
  screen.Write(std::string(79, 'a'));
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CursorColumn(), 80);
  screen.Write("bc");
  EXPECT_EQ(screen.At(1, 80).glyph, 'b');
  EXPECT_EQ(screen.At(2, 1).glyph, 'c');
  EXPECT_EQ(screen.CursorColumn(), 2);
}

TEST(PcScreen, TheWindowScrollsAndRowsOutsideItStay) {
  PcScreen screen;
  screen.WriteAt(24, 1, "status");
  screen.SetWindow(1, 23);
  screen.MoveCursor(1, 1);
  for (int line = 1; line <= 24; ++line) {
    screen.Write("line " + std::to_string(line));
    screen.NewLine();
  }
  EXPECT_EQ(screen.RowText(1).substr(0, 6), "line 3");
  EXPECT_EQ(screen.RowText(22).substr(0, 7), "line 24");
  EXPECT_EQ(screen.RowText(23), std::string(80, ' '));
  EXPECT_EQ(screen.RowText(24).substr(0, 6), "status");
  EXPECT_EQ(screen.CursorRow(), 23);
}

TEST(PcScreen, Writing80thColumnOfTheBottomRowScrolls) {
  PcScreen screen;
  screen.SetWindow(1, 23);
  screen.MoveCursor(23, 1);
  screen.Write(std::string(80, 'x'));
  EXPECT_EQ(screen.RowText(22), std::string(80, 'x'));
  EXPECT_EQ(screen.RowText(23), std::string(80, ' '));
}

TEST(PcScreen, CursorLeftFromColumnOneGoesToTheEndOfTheRowAbove) {
  PcScreen screen;
  screen.MoveCursor(5, 1);
  screen.CursorLeft();
  EXPECT_EQ(screen.CursorRow(), 4);
  EXPECT_EQ(screen.CursorColumn(), 80);
  screen.MoveCursor(1, 1);
  screen.CursorLeft();
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CursorColumn(), 1);
}

TEST(PcScreen, WriteAtStopsAtColumn80) {
  PcScreen screen;
  screen.SetColor(0, 7);
  screen.WriteAt(25, 75, "0123456789");
  EXPECT_EQ(screen.RowText(25).substr(74), "012345");
  EXPECT_EQ(screen.RowText(24), std::string(80, ' '));
  EXPECT_EQ(screen.At(25, 80), (Cell{'5', 0, 7}));
}

TEST(PcScreen, ControlBytesAreGlyphsNotMovements) {
  PcScreen screen;
  screen.Write(std::string("a\r\n\x1b[2J\bz", 9));
  EXPECT_EQ(screen.RowText(1).find("a\u266A\u25D9\u2190[2J\u25D8z"), 0u);
  EXPECT_EQ(screen.CursorColumn(), 10);
}

// A wide character takes two cells, the second holding kRightHalf; with one cell left on the
// row it goes to the next; a combining mark takes none; writing over either half of a wide
// character blanks the other.
TEST(PcScreen, WideCharactersTakeTwoCells) {
  PcScreen screen;
  screen.Write(
      "\xE4\xB8\xAD"
      "x\xCC\x83");  // 中, x and a tilde that no one character joins it in
  EXPECT_EQ(screen.At(1, 1).glyph, U'\u4E2D');
  EXPECT_EQ(screen.At(1, 2).glyph, PcScreen::kRightHalf);
  EXPECT_EQ(screen.At(1, 3).glyph, U'x');
  EXPECT_EQ(screen.CursorColumn(), 4);
  EXPECT_EQ(screen.RowText(1).substr(0, 5),
            "\xE4\xB8\xAD"
            "x ");
  screen.Write("e\xCC\x81");  // e and an acute after it: é
  EXPECT_EQ(screen.At(1, 4).glyph, U'\u00E9');

  screen.MoveCursor(1, 2);
  screen.Write("x");
  EXPECT_EQ(screen.At(1, 1).glyph, U' ');
  EXPECT_EQ(screen.At(1, 2).glyph, U'x');

  screen.MoveCursor(2, 80);
  screen.Write("\xE4\xB8\xAD\xE4\xB8\xAD");
  EXPECT_EQ(screen.At(2, 80).glyph, U' ');
  EXPECT_EQ(screen.At(3, 1).glyph, U'\u4E2D');
  EXPECT_EQ(screen.At(3, 3).glyph, U'\u4E2D');
  EXPECT_EQ(screen.CursorColumn(), 5);

  screen.WriteAt(4, 79, "\xE4\xB8\xAD\xE4\xB8\xAD");  // the second would pass column 80
  EXPECT_EQ(screen.At(4, 79).glyph, U'\u4E2D');
  EXPECT_EQ(screen.At(4, 80).glyph, PcScreen::kRightHalf);
  screen.WriteAt(4, 79, "ab");
  EXPECT_EQ(screen.RowText(4).substr(78), "ab");
}

// A code-page 437 line shows each byte's glyph; controls that act on a terminal (C1, bidi
// overrides) show as '?'.
TEST(PcScreen, CharactersThatWouldActOnATerminalShowAsQuestionMarks) {
  PcScreen screen;
  screen.Write(
      "G\x94"
      "del");
  EXPECT_EQ(screen.RowText(1).substr(0, 6),
            "G\xC3\xB6"
            "del");
  screen.MoveCursor(2, 1);
  screen.Write(
      "\xC2\x9B"
      "1m\xE2\x80\xAE"
      "x");  // CSI, right-to-left override
  EXPECT_EQ(screen.RowText(2).substr(0, 5), "?1m?x");
}

TEST(PcScreen, TextBelowTheWindowJoinsItsBottomRow) {
  PcScreen screen;
  screen.MoveCursor(25, 1);
  screen.SetWindow(1, 23);
  screen.Write("x");
  EXPECT_EQ(screen.At(23, 1).glyph, 'x');
  EXPECT_EQ(screen.At(25, 1).glyph, ' ');
}

// A screen nobody sees keeps what it held: writes, line ends, clearing and fixed-position
// writes change no cell.
TEST(PcScreen, AnUnseenScreenIsLeftAsItStands) {
  PcScreen screen;
  screen.Write("before");
  screen.LeaveUnseen();
  screen.Write("after");
  screen.NewLine();
  screen.WriteAt(24, 1, "status");
  screen.Clear();
  EXPECT_EQ(screen.RowText(1), "before" + std::string(74, ' '));
  for (int row = 2; row <= PcScreen::kRows; ++row) EXPECT_EQ(screen.RowText(row), std::string(80, ' '));
}

}  // namespace
}  // namespace vellorim
