// Draws the screen model on the operator's terminal with the terminal's own capabilities
// (terminfo): cursor addressing, the 16 PC colours, and every cell as its code-page 437
// glyph in UTF-8, so no byte of the model can act as a control code there. Only cells that
// changed since the last drawing are sent; the final screen stays on the terminal.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/pc_screen.h"

namespace vellorim {

class ConsoleRenderer {
 public:
  // A renderer for the terminal on fd, whose description setupterm has loaded; nothing
  // when the terminal cannot address its cursor.
  static std::optional<ConsoleRenderer> ForTerminal(int fd);

  void Draw(const PcScreen& screen);
  // Draws the screen a last time and leaves the terminal's attributes at their default.
  void Finish(const PcScreen& screen);

 private:
  struct Capabilities {
    std::string cursor_address, clear, reset, bold, foreground, background;
    int colors = 0;
    bool scrolls_at_last_cell = false;  // auto margins without the newline glitch
  };

  ConsoleRenderer(int fd, Capabilities capabilities) : fd_(fd), caps_(std::move(capabilities)) {}
  void CheckSize();
  void MoveTo(int row, int column);
  void UseColors(const Cell& cell);
  void Send();

  int fd_;
  Capabilities caps_;
  bool broken_ = false;   // the terminal went away; nothing more is drawn
  bool full_ = true;      // the terminal's content is unknown: draw every cell
  int rows_ = PcScreen::kRows;
  int columns_ = PcScreen::kColumns;
  std::array<std::array<Cell, PcScreen::kColumns>, PcScreen::kRows> drawn_{};
  int cursor_row_ = 0;     // where the terminal's cursor is; 0 when unknown
  int cursor_column_ = 0;
  std::optional<Cell> colors_;  // the colours in effect (glyph unused); none when unknown
  std::string out_;
};

}  // namespace vellorim
