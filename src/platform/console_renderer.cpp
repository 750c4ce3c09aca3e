/*
 * Keeps a copy of what the terminal shows and sends the differences. Draw checks the window size,
 * compares the visible cells with drawn_, and appends cursor moves, colours and glyphs to out_,
 * which Send then writes. The cursor and colour fields mirror the terminal's state so that
 * needless sequences are left out; whatever is appended to out_ must keep them true.
 */
#include "platform/console_renderer.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/cp437.h"
#include "platform/terminfo.h"

namespace vellorim {
namespace {

// ANSI colour numbers of the PC colours 0-7 (PC: blue 1, red 4; ANSI: red 1, blue 4).
constexpr int kAnsiColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

std::optional<ConsoleRenderer> ConsoleRenderer::ForTerminal(int fd) {
  Capabilities caps;
  caps.cursor_address = terminfo::String("cup");
  if (caps.cursor_address.empty()) return std::nullopt;
  caps.clear = terminfo::String("clear");
  caps.reset = terminfo::String("sgr0");
  caps.bold = terminfo::String("bold");
  caps.foreground = terminfo::String("setaf");
  caps.background = terminfo::String("setab");
  // An absent number comes back negative; as 0 it means drawing without colours.
  caps.colors = std::max(0, terminfo::Number("colors"));
  // Such a terminal wraps as soon as its last column is written, so the bottom right cell would
  // scroll the screen.
  caps.scrolls_at_last_cell = terminfo::Flag("am") && !terminfo::Flag("xenl");
  return ConsoleRenderer(fd, std::move(caps));
}

void ConsoleRenderer::CheckSize() {
  winsize size{};
  // A terminal that does not know its size may report zeros; the size held so far then stays.
  if (ioctl(fd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
  if (size.ws_row == rows_ && size.ws_col == columns_) return;
  rows_ = size.ws_row;
  columns_ = size.ws_col;
  full_ = true;
}

void ConsoleRenderer::MoveTo(int row, int column) {
  if (row == cursor_row_ && column == cursor_column_) return;
  // The capability counts from 0 and the screen from 1, so the top left cell is sent as 0, 0.
  terminfo::Append(out_, terminfo::WithParameters(caps_.cursor_address, row - 1, column - 1));
  cursor_row_ = row;
  cursor_column_ = column;
}

void ConsoleRenderer::UseColors(const Cell& cell) {
  if (colors_ && colors_->foreground == cell.foreground && colors_->background == cell.background) return;
  // The reset is what ends bold. Going from colour 12 to 4 on an eight-colour terminal, both use
  // ANSI red, and bold would otherwise stay on.
  terminfo::Append(out_, caps_.reset);
  if (caps_.colors >= 8 && !caps_.foreground.empty() && !caps_.background.empty()) {
    // Colour 12 is 4 with the bright bit: the table gives 1, which becomes 9 with 16 colours, or
    // stays 1 with bold added.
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

void ConsoleRenderer::Draw(const PcScreen& screen) {
  if (broken_) return;
  CheckSize();
  if (full_) {
    // The reset goes before the clear because many terminals clear with the background colour in
    // effect.
    terminfo::Append(out_, caps_.reset);
    terminfo::Append(out_, caps_.clear);
    colors_.reset();
    cursor_row_ = cursor_column_ = 0;
  }
  int rows = std::min(rows_, PcScreen::kRows);
  int columns = std::min(columns_, PcScreen::kColumns);
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      const Cell& cell = screen.At(row, column);
      Cell& drawn = drawn_[row - 1][column - 1];
      if (!full_ && drawn == cell) continue;
      // drawn_ is left alone here, since this cell never reached the terminal.
      if (caps_.scrolls_at_last_cell && row == rows_ && column == columns_) continue;
      MoveTo(row, column);
      UseColors(cell);
      out_ += Cp437Glyph(cell.glyph);
      drawn = cell;
      // After the last column the cursor waits to wrap or has wrapped: address it again.
      cursor_column_ = column == columns_ ? 0 : column + 1;
    }
  }
  full_ = false;
  // In a window smaller than the screen, the cursor is held at the nearest edge.
  MoveTo(std::min(screen.CursorRow(), rows_), std::min(screen.CursorColumn(), columns_));
  Send();
}

void ConsoleRenderer::Finish(const PcScreen& screen) {
  Draw(screen);
  terminfo::Append(out_, caps_.reset);
  colors_.reset();
  Send();
}

void ConsoleRenderer::Send() {
  size_t sent = 0;
  while (!broken_ && sent < out_.size()) {
    ssize_t n = write(fd_, out_.data() + sent, out_.size() - sent);
    if (n > 0) {
      sent += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      // A full non-blocking terminal is given time to make room, then the same unsent bytes are
      // tried again.
      pollfd output{fd_, POLLOUT, 0};
      poll(&output, 1, 100);
    } else {
      broken_ = true;
    }
  }
  out_.clear();
}

}  // namespace vellorim
