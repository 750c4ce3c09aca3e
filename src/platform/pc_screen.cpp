#include "platform/pc_screen.h"

#include <algorithm>

#include "core/cells.h"
#include "core/charset.h"
#include "core/utf8.h"

namespace vellorim {

void PcScreen::Clear() {
  if (unseen_) return;
  for (auto& row : cells_) row.fill(Cell{' ', foreground_, background_});
  line_numbers_.fill(0);
  cursor_row_ = 1;
  cursor_column_ = 1;
}

void PcScreen::SetColor(int foreground, int background) {
  // Masking wraps instead of clamping: background 9 becomes 1.
  foreground_ = static_cast<uint8_t>(foreground & 15);
  background_ = static_cast<uint8_t>(background & 7);
}

void PcScreen::SetWindow(int top, int bottom) {
  window_top_ = std::clamp(top, 1, kRows);
  // Clamping against the new top keeps at least one row: top 10 with bottom 5 gives row 10 alone.
  window_bottom_ = std::clamp(bottom, window_top_, kRows);
}

void PcScreen::MoveCursor(int row, int column) {
  cursor_row_ = std::clamp(row, 1, kRows);
  cursor_column_ = std::clamp(column, 1, kColumns);
}

void PcScreen::Write(std::u32string_view characters) {
  if (unseen_) return;
  for (char32_t character : characters) PutCharacter(character);
}

void PcScreen::Write(std::string_view text) {
  if (!unseen_) Write(LineCharacters(text));
}

void PcScreen::PutCharacter(char32_t character) {
  char32_t glyph = ShownCharacter(character);
  int width = CellWidth(glyph);
  if (width == 0) return;
  KeepCursorInWindow();
  if (width == 2 && cursor_column_ == kColumns) NewLine();
  // Taken after the possible wrap above, which can change the row.
  uint64_t& line = line_numbers_[cursor_row_ - 1];
  if (line == 0 && glyph != U' ') line = ++lines_begun_;
  SetCell(cursor_row_, cursor_column_, glyph);
  if (width == 2) SetCell(cursor_row_, ++cursor_column_, kRightHalf);
  if (++cursor_column_ > kColumns) NewLine();
}

void PcScreen::SetCell(int row, int column, char32_t glyph) {
  auto& cells = cells_[row - 1];
  Cell& cell = cells[column - 1];
  // Overwriting a right half blanks the wide glyph on its left.
  if (cell.glyph == kRightHalf && glyph != kRightHalf) cells[column - 2].glyph = U' ';
  // Overwriting a left half at column 5 blanks the half it leaves in column 6.
  if (column < kColumns && cells[column].glyph == kRightHalf) cells[column].glyph = U' ';
  cell = Cell{glyph, foreground_, background_};
}

void PcScreen::NewLine() {
  if (unseen_) return;
  KeepCursorInWindow();
  cursor_column_ = 1;
  if (cursor_row_ == window_bottom_) {
    ScrollWindow();
  } else {
    ++cursor_row_;
  }
  // A scroll leaves the bottom row its old number, so it needs a new one here too.
  line_numbers_[cursor_row_ - 1] = ++lines_begun_;
}

void PcScreen::CursorLeft() {
  if (cursor_column_ > 1) {
    --cursor_column_;
  } else if (cursor_row_ > 1) {
    --cursor_row_;
    cursor_column_ = kColumns;
  }
}

void PcScreen::WriteAt(int row, int column, std::string_view text) {
  if (unseen_ || row < 1 || row > kRows || column < 1) return;
  for (char32_t character : LineCharacters(text)) {
    char32_t glyph = ShownCharacter(character);
    int width = CellWidth(glyph);
    // A wide glyph at column 80 would end at 81, so the text stops there.
    if (column + width - 1 > kColumns) break;
    if (width == 0) continue;
    SetCell(row, column, glyph);
    if (width == 2) SetCell(row, column + 1, kRightHalf);
    column += width;
  }
  // Text that fills the row leaves column at 81, which is clamped to 80.
  MoveCursor(row, column);
}

std::string PcScreen::RowText(int row) const {
  std::string text;
  for (const Cell& cell : cells_[row - 1]) {
    if (cell.glyph != kRightHalf) text += EncodeUtf8(cell.glyph);
  }
  return text;
}

void PcScreen::KeepCursorInWindow() { cursor_row_ = std::clamp(cursor_row_, window_top_, window_bottom_); }

void PcScreen::ScrollWindow() {
  for (int row = window_top_; row < window_bottom_; ++row) {
    // Going downwards, each row is copied up before it is itself overwritten.
    cells_[row - 1] = cells_[row];
    line_numbers_[row - 1] = line_numbers_[row];
  }
  cells_[window_bottom_ - 1].fill(Cell{' ', foreground_, background_});
}

}  // namespace vellorim
