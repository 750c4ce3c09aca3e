// The PC text screen as a model: 25 rows of 80 cells, a cursor, a colour and a text window.
// All local output goes into this model; a renderer draws it on a terminal, tests read it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vellorim {

struct Cell {
  // The character drawn, never one that acts on a terminal (see ShownCharacter); a wide
  // character fills its cell and the next, which holds kRightHalf.
  char32_t glyph = U' ';
  uint8_t foreground = 7;
  uint8_t background = 0;
  bool operator==(const Cell&) const = default;
};

class PcScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  // The glyph of the cell that the wide character to its left covers: no character at all.
  static constexpr char32_t kRightHalf = 0x110000;

  // Blanks all 25 rows in the current colour and homes the cursor.
  void Clear();
  void SetColor(int foreground, int background);
  // Confines Write and NewLine to rows top..bottom; the cursor joins the window at the next write.
  void SetWindow(int top, int bottom);
  void MoveCursor(int row, int column);

  // Writes the characters at the cursor, wrapping after column 80 and scrolling the window;
  // each is shown as ShownCharacter gives it, a wide one in two cells (on the next row when
  // one cell is left), one that takes no cell not at all.
  void Write(std::u32string_view characters);
  // A line of either character set (charset.h), as the characters it stands for.
  void Write(std::string_view text);
  void NewLine();
  // One column left; from column 1 to column 80 of the row above.
  void CursorLeft();
  // Writes a line of either character set at a fixed position in the current colour; stops
  // before column 80 would be passed, never wraps or scrolls.
  void WriteAt(int row, int column, std::string_view text);

  // Nobody will see this screen (the door has no console): from now on the writes leave the
  // model as it stands, so that a display costs no drawing work.
  void LeaveUnseen() { unseen_ = true; }
  bool Unseen() const { return unseen_; }

  const Cell& At(int row, int column) const { return cells_[row - 1][column - 1]; }
  // The glyphs of one row in UTF-8, trailing blanks included.
  std::string RowText(int row) const;
  int CursorRow() const { return cursor_row_; }
  int CursorColumn() const { return cursor_column_; }
  int WindowTop() const { return window_top_; }
  int WindowBottom() const { return window_bottom_; }
  uint8_t Foreground() const { return foreground_; }
  // Tells lines apart for a terminal that can only add lines: a row gets a new number when a
  // line begins on it (a line end or a wrap brings the cursor onto it, or the first glyph
  // other than a blank is written on it since the screen was cleared), so the number grows
  // with every line begun; rows keep their numbers as the window scrolls. Rows on which no
  // line has begun have number 0.
  uint64_t LineNumber(int row) const { return line_numbers_[row - 1]; }
  uint8_t Background() const { return background_; }

 private:
  void PutCharacter(char32_t character);
  // Puts a glyph into a cell; a wide character that the cell was part of goes whole.
  void SetCell(int row, int column, char32_t glyph);
  void KeepCursorInWindow();
  void ScrollWindow();

  std::array<std::array<Cell, kColumns>, kRows> cells_{};
  std::array<uint64_t, kRows> line_numbers_{};
  uint64_t lines_begun_ = 0;
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  int window_top_ = 1;
  int window_bottom_ = kRows;
  uint8_t foreground_ = 7;
  uint8_t background_ = 0;
  bool unseen_ = false;
};

}  // namespace vellorim
