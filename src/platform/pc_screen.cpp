#include "platform/pc_screen.h"

#include <algorithm>

namespace vellorim {

void PcScreen::Clear() {
  if (unseen_) return;
  for (auto& row : cells_) row.fill(Cell{' ', foreground_, background_});
  line_numbers_.fill(0);
  cursor_row_ = 1;
  cursor_column_ = 1;
}

void PcScreen::SetColor(int foreground, int background) {
  foreground_ = static_cast<uint8_t>(foreground & 15);
  background_ = static_cast<uint8_t>(background & 7);
}

void PcScreen::SetWindow(int top, int bottom) {
  window_top_ = std::clamp(top, 1, kRows);
  window_bottom_ = std::clamp(bottom, window_top_, kRows);
}

void PcScreen::MoveCursor(int row, int column) {
  cursor_row_ = std::clamp(row, 1, kRows);
  cursor_column_ = std::clamp(column, 1, kColumns);
}

void PcScreen::Write(std::string_view text) {
  if (unseen_) return;
  for (char c : text) PutGlyph(static_cast<uint8_t>(c));
}

void PcScreen::PutGlyph(uint8_t glyph) {
  KeepCursorInWindow();
  uint64_t& line = line_numbers_[cursor_row_ - 1];
  if (line == 0 && glyph != ' ') line = ++lines_begun_;
  cells_[cursor_row_ - 1][cursor_column_ - 1] = Cell{glyph, foreground_, background_};
  if (++cursor_column_ > kColumns) NewLine();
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
  for (char c : text) {
    if (column > kColumns) break;
    cells_[row - 1][column - 1] = Cell{static_cast<uint8_t>(c), foreground_, background_};
    ++column;
  }
  MoveCursor(row, column);
}

std::string PcScreen::RowText(int row) const {
  std::string text;
  for (const Cell& cell : cells_[row - 1]) text.push_back(static_cast<char>(cell.glyph));
  return text;
}

void PcScreen::KeepCursorInWindow() {
  cursor_row_ = std::clamp(cursor_row_, window_top_, window_bottom_);
}

void PcScreen::ScrollWindow() {
  for (int row = window_top_; row < window_bottom_; ++row) {
    cells_[row - 1] = cells_[row];
    line_numbers_[row - 1] = line_numbers_[row];
  }
  cells_[window_bottom_ - 1].fill(Cell{' ', foreground_, background_});
}

}  // namespace vellorim
