#include "linux/line_renderer.h"

#include <gtest/gtest.h>

#include <string>

#include "linux/drawing_file.h"

namespace vellorim {
namespace {

// The renderer writing into a file, read back after each drawing.
class LinesOnFile {
 public:
  std::string Draw(const PcScreen& screen) { return file_.Draw(renderer_, screen); }
  std::string Finish(const PcScreen& screen) { return file_.Finish(renderer_, screen); }

 private:
  testing::DrawingFile file_;
  LineRenderer renderer_{file_.Fd()};
};

// The screen as the door sets it up: the status bar on rows 24 and 25, the window above.
PcScreen WithStatusBar() {
  PcScreen screen;
  screen.Clear();
  screen.SetColor(0, 7);
  screen.WriteAt(24, 1, "    Vellorim");
  screen.WriteAt(25, 1, "    Anna Smith");
  screen.SetColor(7, 0);
  screen.SetWindow(1, 23);
  screen.MoveCursor(1, 1);
  return screen;
}

void Erase(PcScreen& screen) {
  screen.CursorLeft();
  screen.Write(" ");
  screen.CursorLeft();
}

TEST(LineRenderer, WritesEachLineOnceAndTheStatusBarWhenItChanges) {
  LinesOnFile console;
  PcScreen screen = WithStatusBar();
  EXPECT_EQ(console.Draw(screen), "    Vellorim\r\n    Anna Smith\r\n");
  EXPECT_EQ(console.Draw(screen), "");

  screen.Write("Hello");
  screen.NewLine();
  screen.Write("Wor");
  EXPECT_EQ(console.Draw(screen), "Hello\r\nWor");
  screen.Write("ld");
  EXPECT_EQ(console.Draw(screen), "ld");

  Erase(screen);  // the line the cursor is on is written again, a blank over what it lost
  EXPECT_EQ(console.Draw(screen), "\rWorl \rWorl");

  screen.NewLine();
  screen.NewLine();
  screen.Write("\x1b[2J\x07");  // a caller's bytes: glyphs, never control codes
  EXPECT_EQ(console.Draw(screen), "\r\n\r\n←[2J•");

  screen.WriteAt(25, 5, "Bob ");
  screen.MoveCursor(4, 6);
  EXPECT_EQ(console.Draw(screen), "\r\n    Vellorim\r\n    Bob  Smith\r\n←[2J•");

  std::string scrolled, expected = "\r\n";
  for (int line = 1; line <= 30; ++line) {  // the window scrolls between drawings
    screen.NewLine();
    screen.Write("Line " + std::to_string(line));
    expected += "Line " + std::to_string(line) + "\r\n";
    if (line % 10 == 0) scrolled += console.Draw(screen);
  }
  screen.NewLine();
  scrolled += console.Draw(screen);
  EXPECT_EQ(scrolled, expected);
}

// Glyphs of either kind of line go out in UTF-8, a wide character once; a line written again
// is blanked by the cells it lost, not its bytes.
TEST(LineRenderer, WritesGlyphsOfEitherKindOfLineAndBlanksByCells) {
  LinesOnFile console;
  PcScreen screen = WithStatusBar();
  console.Draw(screen);
  screen.Write(
      "G\x94"
      "del ");
  screen.Write("\xE4\xB8\xAD\xC3\xA9");
  EXPECT_EQ(console.Draw(screen),
            "G\u00F6"
            "del \u4E2D\u00E9");
  Erase(screen);
  EXPECT_EQ(console.Draw(screen),
            "\rG\u00F6"
            "del \u4E2D \rG\u00F6"
            "del \u4E2D");
}

TEST(LineRenderer, AClearedWindowWritesNoEmptyLinesAndTheLastLineIsEnded) {
  LinesOnFile console;
  PcScreen screen = WithStatusBar();
  screen.Write(" Enter date: 7/4");
  console.Draw(screen);
  screen.NewLine();
  for (int row = 1; row <= 23; ++row) {  // as the door clears its window
    screen.MoveCursor(row, 1);
    screen.Write(std::string(79, ' '));
  }
  screen.NewLine();
  screen.Write(" Displaying entries.");
  EXPECT_EQ(console.Draw(screen), "\r\n\r\n Displaying entries.");
  EXPECT_EQ(console.Finish(screen), "\r\n");
}

}  // namespace
}  // namespace vellorim
