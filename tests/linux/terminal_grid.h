// A small terminal for tests: replays what the console renderer wrote (cursor addressing,
// colour attributes, clear, character-set resets) onto a grid of glyphs and PC colours.
// Any other control byte or sequence makes the replay fail, so a test also learns that
// nothing else reached the terminal.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

namespace vellorim::testing {

struct GridCell {
  std::string glyph = " ";  // UTF-8
  int foreground = 7;       // PC colours
  int background = 0;
};

class TerminalGrid {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  ::testing::AssertionResult Replay(std::string_view bytes);
  const GridCell& At(int row, int column) const { return cells_[row - 1][column - 1]; }
  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_; }

 private:
  ::testing::AssertionResult ControlSequence(std::string_view bytes, size_t& i);
  void Attributes(const std::string& parameters);
  void Put(std::string glyph);

  // Each cell's own initialisers fill the grid; clang 14 crashes on cells_{} for so many cells.
  std::array<std::array<GridCell, kColumns>, kRows> cells_;
  int row_ = 1, column_ = 1;
  int foreground_ = 7, background_ = 0;
  bool bold_ = false;
};

}  // namespace vellorim::testing
