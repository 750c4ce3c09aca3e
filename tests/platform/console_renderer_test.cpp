/*
 * Checks the bytes the console renderer sends, with a temporary file in the terminal's place.
 * RendererOnFile cuts out what each drawing added to the file. The tests either replay those bytes
 * onto a TerminalGrid and compare it with the PcScreen cell by cell, or compare them with the
 * exact sequences expected. The renderer remembers what it last drew, so the order of drawings
 * within a test matters.
 */
#include "platform/console_renderer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/cp437.h"
#include "platform/terminal_grid.h"
#include "platform/terminfo.h"

namespace vellorim {
namespace {

using testing::TerminalGrid;

// The renderer drawing into a file, read back after each drawing.
class RendererOnFile {
 public:
  // TERM is set before the description is loaded, and the renderer is made last, since it draws
  // for that terminal. The setting is process-wide and outlasts this object.
  explicit RendererOnFile(const char* terminal) : file_(std::tmpfile()) {
    setenv("TERM", terminal, 1);
    EXPECT_TRUE(terminfo::Load(fileno(file_)));
    renderer_ = ConsoleRenderer::ForTerminal(fileno(file_));
  }
  ~RendererOnFile() { std::fclose(file_); }

  std::string Draw(const PcScreen& screen) { return Written([&] { renderer_->Draw(screen, true); }); }
  std::string Finish(const PcScreen& screen) { return Written([&] { renderer_->Finish(screen); }); }
  bool Available() const { return renderer_ != nullptr; }

 private:
  // Notes the file's end before and after the drawing and reads what lies between. This relies on
  // the renderer having written everything to the descriptor by the time it returns. pread leaves
  // the file offset alone, so the next drawing still appends.
  template <typename Drawing>
  std::string Written(Drawing draw) {
    off_t start = lseek(fileno(file_), 0, SEEK_END);
    draw();
    off_t end = lseek(fileno(file_), 0, SEEK_END);
    std::string bytes(static_cast<size_t>(end - start), '\0');
    EXPECT_EQ(pread(fileno(file_), bytes.data(), bytes.size(), start), static_cast<ssize_t>(bytes.size()));
    return bytes;
  }

  std::FILE* file_;
  std::unique_ptr<ConsoleRenderer> renderer_;
};

// Every byte value, in every foreground and background colour, somewhere on the screen.
PcScreen EveryGlyphAndColour() {
  // The 2000 cells take consecutive values from 81 (row 1, column 1) to 2080, modulo 256, so each
  // byte value comes up at least seven times. Each row has one background and runs through all 16
  // foregrounds; 25 rows cover all 8 backgrounds.
  PcScreen screen;
  for (int row = 1; row <= PcScreen::kRows; ++row) {
    for (int column = 1; column <= PcScreen::kColumns; ++column) {
      screen.SetColor((row + column) % 16, row % 8);
      screen.WriteAt(row, column, std::string(1, static_cast<char>((row * 80 + column) % 256)));
    }
  }
  // Writing moves the cursor, so it is placed last, at a spot the test can tell from where the
  // writing ended.
  screen.MoveCursor(12, 34);
  return screen;
}

struct TerminalCase {
  const char* name;
  bool scrolls_at_last_cell;  // auto margins without the newline glitch
};

class RendererOnTerminal : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(RendererOnTerminal, DrawsEveryCellAsItsGlyphInItsColours) {
  RendererOnFile console(GetParam().name);
  ASSERT_TRUE(console.Available());
  PcScreen screen = EveryGlyphAndColour();
  TerminalGrid grid;
  ASSERT_TRUE(grid.Replay(console.Draw(screen)));
  for (int row = 1; row <= PcScreen::kRows; ++row) {
    for (int column = 1; column <= PcScreen::kColumns; ++column) {
      SCOPED_TRACE(::testing::Message() << "row " << row << " column " << column);
      const Cell& cell = screen.At(row, column);
      if (GetParam().scrolls_at_last_cell && row == 25 && column == 80) {
        EXPECT_EQ(grid.At(row, column).glyph, " ");  // writing it would scroll the terminal
        continue;
      }
      EXPECT_EQ(grid.At(row, column).glyph, Cp437Glyph(cell.glyph));
      EXPECT_EQ(grid.At(row, column).foreground, cell.foreground);
      EXPECT_EQ(grid.At(row, column).background, cell.background);
    }
  }
  EXPECT_EQ(grid.CursorRow(), 12);
  EXPECT_EQ(grid.CursorColumn(), 34);
}

INSTANTIATE_TEST_SUITE_P(Terminals, RendererOnTerminal,
                         ::testing::Values(TerminalCase{"xterm", false}, TerminalCase{"xterm-256color", false},
                                           TerminalCase{"linux", false}, TerminalCase{"ansi", true}),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so "xterm-256color" becomes "xterm_256color".
                           std::string name = info.param.name;
                           for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

TEST(ConsoleRenderer, LaterDrawingsSendOnlyTheCellsThatChanged) {
  RendererOnFile console("xterm");
  PcScreen screen;
  console.Draw(screen);
  // Nothing changed since the first drawing, so not even a cursor move is sent.
  EXPECT_EQ(console.Draw(screen), "");

  screen.WriteAt(10, 20, "X");  // the cursor follows to column 21
  // The colours are as before, so no attributes are sent. After the X both cursors stand in column
  // 21, so no move follows either.
  EXPECT_EQ(console.Draw(screen), "\x1b[10;20HX");

  // The same glyph in a new colour counts as a change. Colour 14 is 8 + 6: the 8 becomes bold, and
  // PC colour 6 is 3 in the terminal's order, hence 33.
  screen.SetColor(14, 0);
  screen.WriteAt(10, 20, "X");
  screen.MoveCursor(1, 1);
  EXPECT_EQ(console.Draw(screen), "\x1b[10;20H\x1b(B\x1b[m\x1b[1m\x1b[33m\x1b[40mX\x1b[1;1H");
}

TEST(ConsoleRenderer, TheFinalScreenStaysWithTheAttributesReset) {
  RendererOnFile console("xterm");
  PcScreen screen;
  console.Draw(screen);
  // A colour other than the default makes the closing reset matter: without it, later output on
  // the terminal would take on this colour.
  screen.SetColor(12, 0);
  screen.Write("Bye");
  std::string last = console.Finish(screen);
  TerminalGrid grid;
  ASSERT_TRUE(grid.Replay(last));
  EXPECT_EQ(last.find("\x1b[H\x1b[2J"), std::string::npos);  // no clear
  EXPECT_EQ(last.find("\x1b[?1049"), std::string::npos);     // no alternate screen
  EXPECT_TRUE(last.ends_with("\x1b(B\x1b[m"));
}

}  // namespace
}  // namespace vellorim
