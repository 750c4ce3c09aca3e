// Draws the screen model on a terminal that cannot address its cursor (TERM=dumb, a type
// the terminfo database does not know, no TERM at all): the text window as plain lines that
// scroll, and the status bar (the rows below the text window) as lines of their own whenever
// it changes. A line is written as it is begun and completed as it grows; when the line the
// cursor is on changes otherwise (an erased character), it is written again from its start.
// No colours; every cell is its glyph (never a control character), so nothing acts as a
// control code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "linux/renderer.h"

namespace vellorim {

class LineRenderer : public Renderer {
 public:
  explicit LineRenderer(int fd) : Renderer(fd) {}

  void Draw(const PcScreen& screen, bool before_wait) override;
  // Every change: a line not written before the window scrolls it away would be lost.
  std::chrono::milliseconds StreamingInterval() const override { return std::chrono::milliseconds(0); }

 private:
  std::string Ending(const PcScreen& screen) override;
  void WriteStatusBar(const PcScreen& screen);
  void Begin(uint64_t line);
  void Grow(const std::string& text);
  void Show(const std::string& text);
  void EndLine();

  std::vector<std::string> bar_;     // the status bar as last written
  uint64_t written_ = 0;             // the lines up to this number are written whole
  std::optional<uint64_t> current_;  // the line written so far without its line end
  std::string shown_;                // what of it the terminal shows
  std::string out_;
};

}  // namespace vellorim
