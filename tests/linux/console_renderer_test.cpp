#include "linux/console_renderer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/utf8.h"
#include "linux/drawing_file.h"
#include "linux/terminal_grid.h"
#include "linux/terminfo.h"
#include "support/pseudo_terminal.h"

namespace vellorim {
namespace {

using testing::TerminalGrid;

// The renderer drawing into a file, read back after each drawing.
class RendererOnFile {
 public:
  explicit RendererOnFile(const char* terminal) {
    setenv("TERM", terminal, 1);
    EXPECT_TRUE(terminfo::Load(file_.Fd()));
    renderer_ = ConsoleRenderer::ForTerminal(file_.Fd());
  }

  std::string Draw(const PcScreen& screen) { return file_.Draw(*renderer_, screen); }
  std::string Finish(const PcScreen& screen) { return file_.Finish(*renderer_, screen); }
  bool Available() const { return renderer_ != nullptr; }

 private:
  testing::DrawingFile file_;
  std::unique_ptr<ConsoleRenderer> renderer_;
};

// Every byte value, in every foreground and background colour, somewhere on the screen.
PcScreen EveryGlyphAndColor() {
  PcScreen screen;
  for (int row = 1; row <= PcScreen::kRows; ++row) {
    for (int column = 1; column <= PcScreen::kColumns; ++column) {
      screen.SetColor((row + column) % 16, row % 8);
      screen.WriteAt(row, column, std::string(1, static_cast<char>((row * 80 + column) % 256)));
    }
  }
  screen.MoveCursor(12, 34);
  return screen;
}

struct TerminalCase {
  const char* name;
  bool scrolls_at_last_cell;  // auto margins without the newline glitch
};

class RendererOnTerminal : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(RendererOnTerminal, DrawsEveryCellAsItsGlyphInItsColors) {
  RendererOnFile console(GetParam().name);
  ASSERT_TRUE(console.Available());
  PcScreen screen = EveryGlyphAndColor();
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
      EXPECT_EQ(grid.At(row, column).glyph, EncodeUtf8(cell.glyph));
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
                           std::string name = info.param.name;
                           for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

TEST(ConsoleRenderer, LaterDrawingsSendOnlyTheCellsThatChanged) {
  RendererOnFile console("xterm");
  PcScreen screen;
  console.Draw(screen);
  EXPECT_EQ(console.Draw(screen), "");

  screen.WriteAt(10, 20, "X");  // the cursor follows to column 21
  EXPECT_EQ(console.Draw(screen), "\x1b[10;20HX");

  screen.SetColor(14, 0);
  screen.WriteAt(10, 20, "X");
  screen.MoveCursor(1, 1);
  EXPECT_EQ(console.Draw(screen), "\x1b[10;20H\x1b(B\x1b[m\x1b[1m\x1b[33m\x1b[40mX\x1b[1;1H");
}

// The final screen stays, and the cursor ends on the row below the status bar in the
// terminal's own colours, so what follows on the terminal starts on a clean row.
TEST(ConsoleRenderer, TheFinalScreenStaysWithTheAttributesResetAndTheCursorBelowIt) {
  RendererOnFile console("xterm");
  PcScreen screen;
  console.Draw(screen);
  screen.SetColor(12, 0);
  screen.Write("Bye");
  screen.WriteAt(25, 1, "    Anna Smith authorized until 13:00");  // the status bar's last row
  std::string last = console.Finish(screen);
  TerminalGrid grid;
  ASSERT_TRUE(grid.Replay(last.substr(0, last.size() - 2)));  // the grid takes no line end
  EXPECT_EQ(last.find("\x1b[H\x1b[2J"), std::string::npos);   // no clear
  EXPECT_EQ(last.find("\x1b[?1049"), std::string::npos);      // no alternate screen
  EXPECT_TRUE(last.ends_with("\x1b(B\x1b[m\x1b[25;1H\r\n")) << ::testing::PrintToString(last);
}

// Without a status bar (a start-up that ended before it) the rows below the text are blank:
// the cursor goes to the first of them, and the terminal does not scroll.
TEST(ConsoleRenderer, WithoutAStatusBarTheCursorGoesBelowTheText) {
  RendererOnFile console("xterm");
  PcScreen screen;
  console.Draw(screen);
  screen.NewLine();
  screen.Write(" Unable to locate configuration file.");
  std::string last = console.Finish(screen);
  EXPECT_TRUE(last.ends_with("\x1b(B\x1b[m\x1b[3;1H")) << ::testing::PrintToString(last);
}

// The renderer drawing on a pseudo-terminal of a given size whose far side the test reads
// only when it chooses to.
class RendererOnPty {
 public:
  RendererOnPty(int rows, int columns) {
    termios modes{};
    tcgetattr(pty_.near.Get(), &modes);
    cfmakeraw(&modes);
    tcsetattr(pty_.near.Get(), TCSANOW, &modes);
    Resize(rows, columns);
    setenv("TERM", "xterm", 1);
    EXPECT_TRUE(terminfo::Load(pty_.near.Get()));
    renderer = ConsoleRenderer::ForTerminal(pty_.near.Get());
  }
  ~RendererOnPty() { renderer.reset(); }  // before its terminal closes
  void Resize(int rows, int columns) const {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(pty_.near.Get(), TIOCSWINSZ, &size);
  }
  // Everything the terminal has been sent and not yet read (the pseudo-terminal passes it on
  // in pieces: it has all arrived when nothing more comes for a while).
  std::string Read() const {
    std::string bytes;
    char buffer[4096];
    pollfd input{pty_.far.Get(), POLLIN, 0};
    while (poll(&input, 1, 50) > 0 && (input.revents & POLLIN) != 0) {
      ssize_t n = read(pty_.far.Get(), buffer, sizeof buffer);
      if (n <= 0) break;
      bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
  }
  // Draws the screen and reads until the terminal has taken the whole drawing.
  std::string Drawn(const PcScreen& screen, bool before_wait) {
    renderer->Draw(screen, before_wait);
    std::string bytes = Read();
    while (renderer->BlockedFd() != -1) {
      renderer->Draw(screen, before_wait);
      bytes += Read();
    }
    return bytes;
  }
  std::unique_ptr<ConsoleRenderer> renderer;

 private:
  testing::PseudoTerminal pty_;
};

// A screen whose every cell differs from the cell of the screen of another number.
PcScreen Numbered(int number) {
  PcScreen screen;
  for (int row = 1; row <= PcScreen::kRows; ++row) {
    screen.SetColor((number + row) % 16, number % 8);
    screen.WriteAt(row, 1, std::string(PcScreen::kColumns, static_cast<char>('A' + number % 26)));
  }
  screen.MoveCursor(1 + number % 25, 1 + number % 80);
  return screen;
}

// Every cell of the terminal shows the model's cell at the given shift; the rest stays blank.
void ExpectShown(const TerminalGrid& grid, const PcScreen& screen, int rows, int columns, int first_row,
                 int first_column) {
  for (int row = 1; row <= TerminalGrid::kRows; ++row) {
    for (int column = 1; column <= TerminalGrid::kColumns; ++column) {
      SCOPED_TRACE(::testing::Message() << "terminal row " << row << " column " << column);
      int model_row = row + first_row - 1;
      int model_column = column + first_column - 1;
      if (row > rows || column > columns || model_row > PcScreen::kRows || model_column > PcScreen::kColumns) {
        ASSERT_EQ(grid.At(row, column).glyph, " ");
        continue;
      }
      const Cell& cell = screen.At(model_row, model_column);
      ASSERT_EQ(grid.At(row, column).glyph, EncodeUtf8(cell.glyph));
      ASSERT_EQ(grid.At(row, column).foreground, cell.foreground);
      ASSERT_EQ(grid.At(row, column).background, cell.background);
    }
  }
}

// The terminal never reads while frame after frame is drawn, far more than it holds: no
// drawing waits for it. Once it reads again, what it shows is the newest screen.
TEST(ConsoleRenderer, ATerminalThatTakesNothingGetsTheNewestScreenOnceItDrains) {
  RendererOnPty console(25, 80);
  alarm(20);  // a renderer that blocks would hang here: end the test instead
  for (int frame = 0; frame < 100; ++frame) console.renderer->Draw(Numbered(frame), frame % 2 == 0);
  alarm(0);
  EXPECT_NE(console.renderer->BlockedFd(), -1);  // it stopped taking output
  PcScreen newest = Numbered(100);
  std::string shown;
  for (int round = 0; round < 1000 && (round == 0 || console.renderer->BlockedFd() != -1); ++round) {
    shown += console.Read();
    console.renderer->Draw(newest, true);
  }
  shown += console.Read();
  EXPECT_EQ(console.renderer->BlockedFd(), -1);
  TerminalGrid grid;
  ASSERT_TRUE(grid.Replay(shown));
  ExpectShown(grid, newest, 25, 80, 1, 1);
  EXPECT_EQ(grid.CursorRow(), newest.CursorRow());
  EXPECT_EQ(grid.CursorColumn(), newest.CursorColumn());
}

TEST(ConsoleRenderer, FinishGivesUpOnATerminalThatTakesNothing) {
  RendererOnPty console(25, 80);
  alarm(20);
  for (int frame = 0; frame < 100; ++frame) console.renderer->Draw(Numbered(frame), true);
  console.renderer->Finish(Numbered(100));
  alarm(0);
  EXPECT_NE(console.renderer->BlockedFd(), -1);
}

struct SizeCase {
  const char* name;
  int rows, columns;
  int cursor_column;  // of the model
  bool before_wait;
  int first_row, first_column, cursor_row_shown, cursor_column_shown;
};

class RendererOfSize : public ::testing::TestWithParam<SizeCase> {};

// Fewer rows: the status bar stays at the bottom and the window loses its top rows. Fewer
// columns: cut at the right, unless the door waits with the cursor beyond the edge.
TEST_P(RendererOfSize, ShowsTheBottomRowsAndTheColumnsAroundTheCursor) {
  const SizeCase& c = GetParam();
  RendererOnPty console(c.rows, c.columns);
  PcScreen screen = EveryGlyphAndColor();
  screen.MoveCursor(23, c.cursor_column);
  TerminalGrid grid;
  ASSERT_TRUE(grid.Replay(console.Drawn(screen, c.before_wait)));
  ExpectShown(grid, screen, c.rows, c.columns, c.first_row, c.first_column);
  EXPECT_EQ(grid.CursorRow(), c.cursor_row_shown);
  EXPECT_EQ(grid.CursorColumn(), c.cursor_column_shown);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RendererOfSize,
                         ::testing::Values(SizeCase{"Rows24", 24, 80, 58, true, 2, 1, 22, 58},
                                           SizeCase{"Rows20Columns60", 20, 60, 58, true, 6, 1, 18, 58},
                                           SizeCase{"CursorBeyondTheEdgeBeforeAWait", 20, 60, 63, true, 6, 4, 18, 60},
                                           SizeCase{"CursorBeyondTheEdgeWhileStreaming", 20, 60, 63, false, 6, 1, 18,
                                                    60},
                                           SizeCase{"Larger", 30, 100, 58, true, 1, 1, 23, 58},
                                           SizeCase{"OneRow", 1, 80, 1, true, 25, 1, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A resize or a moved view draws every cell again; a resize clears the terminal first.
TEST(ConsoleRenderer, AResizeOrAMovedViewDrawsEverythingAgain) {
  RendererOnPty console(20, 60);
  PcScreen screen = EveryGlyphAndColor();
  screen.MoveCursor(23, 58);
  console.Drawn(screen, true);

  screen.MoveCursor(23, 63);
  EXPECT_EQ(console.Drawn(screen, false), "\x1b[18;60H");  // streaming: the view stays
  TerminalGrid moved;                                      // a wait with the cursor beyond the edge: the view moves
  ASSERT_TRUE(moved.Replay(console.Drawn(screen, true)));
  ExpectShown(moved, screen, 20, 60, 6, 4);

  console.Resize(25, 80);
  std::string redrawn = console.Drawn(screen, true);
  EXPECT_NE(redrawn.find("\x1b[H\x1b[2J"), std::string::npos);
  TerminalGrid grid;
  ASSERT_TRUE(grid.Replay(redrawn));
  ExpectShown(grid, screen, 25, 80, 1, 1);

  console.renderer->Redraw();  // SIGWINCH, the size unchanged
  grid = TerminalGrid();
  ASSERT_TRUE(grid.Replay(console.Drawn(screen, true)));
  ExpectShown(grid, screen, 25, 80, 1, 1);
}

}  // namespace
}  // namespace vellorim
