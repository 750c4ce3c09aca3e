#include "linux/console_renderer.h"

#include <sys/ioctl.h>

#include <algorithm>

#include "core/cells.h"
#include "core/utf8.h"
#include "linux/terminfo.h"

namespace vellorim {
namespace {

// ANSI colour numbers of the PC colours 0-7 (PC: blue 1, red 4; ANSI: red 1, blue 4).
constexpr int kAnsiColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

std::unique_ptr<ConsoleRenderer> ConsoleRenderer::ForTerminal(int fd) {
  Capabilities caps;
  caps.cursor_address = terminfo::String("cup");
  if (caps.cursor_address.empty()) return nullptr;
  caps.clear = terminfo::String("clear");
  caps.reset = terminfo::String("sgr0");
  caps.bold = terminfo::String("bold");
  caps.foreground = terminfo::String("setaf");
  caps.background = terminfo::String("setab");
  caps.colors = std::max(0, terminfo::Number("colors"));
  caps.scrolls_at_last_cell = terminfo::Flag("am") && !terminfo::Flag("xenl");
  return std::unique_ptr<ConsoleRenderer>(new ConsoleRenderer(fd, std::move(caps)));
}

void ConsoleRenderer::CheckSize() {
  winsize size{};
  if (ioctl(output_.Fd(), TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
  if (size.ws_row == rows_ && size.ws_col == columns_) return;
  rows_ = size.ws_row;
  columns_ = size.ws_col;
  clear_ = true;
}

void ConsoleRenderer::FollowCursor(const PcScreen& screen, bool before_wait) {
  int column = screen.CursorColumn();
  int left = left_;
  if (column <= columns_) {
    left = 1;
  } else if (before_wait) {
    left = column - columns_ + 1;
  }
  if (left == left_) return;
  left_ = left;
  repaint_ = true;
}

void ConsoleRenderer::MoveTo(int row, int column) {
  if (row == cursor_row_ && column == cursor_column_) return;
  terminfo::Append(out_, terminfo::WithParameters(caps_.cursor_address, row - 1, column - 1));
  cursor_row_ = row;
  cursor_column_ = column;
}

void ConsoleRenderer::UseColors(const Cell& cell) {
  if (colors_ && colors_->foreground == cell.foreground && colors_->background == cell.background) return;
  terminfo::Append(out_, caps_.reset);
  if (caps_.colors >= 8 && !caps_.foreground.empty() && !caps_.background.empty()) {
    int foreground = kAnsiColor[cell.foreground & 7];
    bool bright = cell.foreground >= 8;
    if (bright && caps_.colors >= 16) {
      foreground += 8;
    } else if (bright) {
      terminfo::Append(out_, caps_.bold);  // eight-colour terminals show bold as the bright colour
    }
    terminfo::Append(out_, terminfo::WithParameters(caps_.foreground, foreground));
    terminfo::Append(out_, terminfo::WithParameters(caps_.background, kAnsiColor[cell.background & 7]));
  }
  colors_ = cell;
}

// Model row r shows on terminal row r - (FirstShownRow() - 1), model column c on terminal
// column c - (left_ - 1).
void ConsoleRenderer::DrawCells(const PcScreen& screen) {
  int row_shift = FirstShownRow() - 1;
  int last_column = std::min(PcScreen::kColumns, left_ + columns_ - 1);
  for (int row = FirstShownRow(); row <= PcScreen::kRows; ++row) {
    int terminal_row = row - row_shift;
    for (int column = left_; column <= last_column; ++column) {
      int terminal_column = column - left_ + 1;
      const Cell& cell = screen.At(row, column);
      Cell& drawn = drawn_[row - 1][column - 1];
      if (!repaint_ && drawn == cell) continue;
      drawn = cell;
      // A wide character's right half is drawn with its left one; shown alone it is a blank.
      bool wide = column < PcScreen::kColumns && screen.At(row, column + 1).glyph == PcScreen::kRightHalf;
      int width = wide && terminal_column < columns_ ? 2 : 1;
      if (cell.glyph == PcScreen::kRightHalf && column > left_) continue;
      if (caps_.scrolls_at_last_cell && terminal_row == rows_ && terminal_column + width - 1 == columns_) continue;
      MoveTo(terminal_row, terminal_column);
      UseColors(cell);
      bool whole = cell.glyph != PcScreen::kRightHalf && (!wide || width == 2);
      out_ += whole ? EncodeUtf8(ShownCharacter(cell.glyph)) : " ";
      if (width == 2) drawn_[row - 1][column] = screen.At(row, column + 1);
      // After the last column the cursor waits to wrap or has wrapped: address it again.
      int next = terminal_column + width;
      cursor_column_ = next > columns_ ? 0 : next;
    }
  }
  repaint_ = false;
}

void ConsoleRenderer::Draw(const PcScreen& screen, bool before_wait) {
  if (output_.Broken() || !output_.Drained()) return;
  CheckSize();
  FollowCursor(screen, before_wait);
  if (clear_) {
    terminfo::Append(out_, caps_.reset);
    terminfo::Append(out_, caps_.clear);
    colors_.reset();
    cursor_row_ = cursor_column_ = 0;
    clear_ = false;
    repaint_ = true;
  }
  DrawCells(screen);
  int cursor_row = screen.CursorRow() - (FirstShownRow() - 1);
  int cursor_column = screen.CursorColumn() - (left_ - 1);
  MoveTo(std::clamp(cursor_row, 1, std::min(rows_, PcScreen::kRows)), std::clamp(cursor_column, 1, columns_));
  output_.Write(out_);
  out_.clear();
}

namespace {

// The lowest row of the screen with a character on it; 0 when none has.
int LowestRowWritten(const PcScreen& screen) {
  for (int row = PcScreen::kRows; row >= 1; --row) {
    for (int column = 1; column <= PcScreen::kColumns; ++column) {
      if (screen.At(row, column).glyph != U' ') return row;
    }
  }
  return 0;
}

}  // namespace

// The final screen stays; the cursor goes to the start of the row below the status bar (the
// terminal scrolls up one row when the bar is on its last row), so that what runs next on the
// terminal writes on a clean row in the terminal's own colours. A start-up that ended before
// the bar was drawn leaves the rows below its messages blank: the cursor goes to the first
// of them, and nothing scrolls.
std::string ConsoleRenderer::Ending(const PcScreen& screen) {
  std::string ending;
  terminfo::Append(ending, caps_.reset);
  int last_row = std::min(rows_, PcScreen::kRows) - 1;  // counted from 0, as the terminal does
  int below_text = LowestRowWritten(screen) + 1 - FirstShownRow();
  if (below_text >= 0 && below_text <= last_row && LowestRowWritten(screen) < PcScreen::kRows) {
    terminfo::Append(ending, terminfo::WithParameters(caps_.cursor_address, below_text, 0));
  } else {
    terminfo::Append(ending, terminfo::WithParameters(caps_.cursor_address, last_row, 0));
    ending += "\r\n";
  }
  colors_.reset();
  cursor_row_ = cursor_column_ = 0;
  return ending;
}

}  // namespace vellorim
