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
  EXPECT_EQ(screen.RowText(1).substr(0, 9), std::string("a\r\n\x1b[2J\bz", 9));
  EXPECT_EQ(screen.CursorColumn(), 10);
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
