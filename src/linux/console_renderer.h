// Draws the screen model on a terminal that can address its cursor, with the terminal's own
// capabilities (terminfo): the 16 PC colours, and every cell as its glyph in UTF-8 (a wide
// character across two cells), never a control character, so nothing in the model can act
// as a control code there. Only cells that changed
// since the last drawing are sent; the final screen stays on the terminal.
//
// Any terminal size: on fewer than 25 rows the status-bar rows stay at the bottom and the
// text window loses rows at its top; on fewer than 80 columns the rows are cut at the right,
// except that when the door waits with its cursor beyond the right edge (a long prompt and
// the caller's answer) the view moves right just far enough to show it, and comes back once
// the cursor is within the first columns again.
#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "linux/renderer.h"

namespace vellorim {

class ConsoleRenderer : public Renderer {
 public:
  // A renderer for the terminal on fd, whose description setupterm has loaded; nothing
  // when the terminal cannot address its cursor.
  static std::unique_ptr<ConsoleRenderer> ForTerminal(int fd);

  void Draw(const PcScreen& screen, bool before_wait) override;
  void Redraw() override { clear_ = true; }
  // Drawing cells costs the terminal: while output streams, a few pictures a second do.
  std::chrono::milliseconds StreamingInterval() const override { return std::chrono::milliseconds(40); }

 private:
  struct Capabilities {
    std::string cursor_address, clear, reset, bold, foreground, background;
    int colors = 0;
    bool scrolls_at_last_cell = false;  // auto margins without the newline glitch
  };

  ConsoleRenderer(int fd, Capabilities capabilities) : Renderer(fd), caps_(std::move(capabilities)) {}
  std::string Ending(const PcScreen& screen) override;
  void CheckSize();
  void FollowCursor(const PcScreen& screen, bool before_wait);
  int FirstShownRow() const { return std::max(1, PcScreen::kRows - rows_ + 1); }
  void DrawCells(const PcScreen& screen);
  void MoveTo(int row, int column);
  void UseColors(const Cell& cell);

  Capabilities caps_;
  bool clear_ = true;    // the terminal's content is unknown: clear it, then draw every cell
  bool repaint_ = true;  // the view moved: draw every cell shown
  int rows_ = PcScreen::kRows;
  int columns_ = PcScreen::kColumns;
  int left_ = 1;  // the model's column shown in the terminal's first column
  std::array<std::array<Cell, PcScreen::kColumns>, PcScreen::kRows> drawn_{};
  int cursor_row_ = 0;  // where the terminal's cursor is, in its own rows and columns; 0 when unknown
  int cursor_column_ = 0;
  std::optional<Cell> colors_;  // the colours in effect (glyph unused); none when unknown
  std::string out_;
};

}  // namespace vellorim
