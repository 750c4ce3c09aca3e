#include "linux/line_renderer.h"

#include <algorithm>
#include <utility>

#include "core/cells.h"
#include "core/utf8.h"

namespace vellorim {
namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr char kLineStart[] = "\r";

// The glyphs of a row in UTF-8 without its trailing blanks, but at least its first cells.
std::string RowUpTo(const PcScreen& screen, int row, int cells) {
  int end = PcScreen::kColumns;
  while (end > cells && screen.At(row, end).glyph == U' ') --end;
  std::string text;
  for (int column = 1; column <= end; ++column) {
    char32_t glyph = screen.At(row, column).glyph;
    if (glyph != PcScreen::kRightHalf) text += EncodeUtf8(glyph);
  }
  return text;
}

// The cells that glyphs in UTF-8 take.
size_t CellsOf(std::string_view text) {
  size_t cells = 0;
  while (!text.empty()) {
    Utf8Front front = DecodeUtf8Front(text);
    cells += static_cast<size_t>(CellWidth(front.character));
    text.remove_prefix(front.length);
  }
  return cells;
}

}  // namespace

void LineRenderer::Draw(const PcScreen& screen, bool) {
  if (output_.Broken() || !output_.Drained()) return;
  WriteStatusBar(screen);
  for (int row = screen.WindowTop(); row <= std::min(screen.WindowBottom(), screen.CursorRow()); ++row) {
    uint64_t line = screen.LineNumber(row);
    if (line <= written_) continue;
    Begin(line);
    if (row < screen.CursorRow()) {
      Grow(RowUpTo(screen, row, 0));
      EndLine();
    } else {
      Show(RowUpTo(screen, row, screen.CursorColumn() - 1));
    }
  }
  output_.Write(out_);
  out_.clear();
}

// The rows below the text window, on lines of their own.
void LineRenderer::WriteStatusBar(const PcScreen& screen) {
  std::vector<std::string> bar;
  for (int row = screen.WindowBottom() + 1; row <= PcScreen::kRows; ++row) bar.push_back(RowUpTo(screen, row, 0));
  if (bar == bar_) return;
  bar_ = bar;
  if (bar.empty()) return;
  if (!shown_.empty()) {
    out_ += kLineEnd;
    shown_.clear();  // the line begun is written again below the bar
  }
  for (const std::string& text : bar) out_ += text + kLineEnd;
}

void LineRenderer::Begin(uint64_t line) {
  if (current_ == line) return;
  if (current_) EndLine();
  current_ = line;
}

// A completed line: what it gained is added; what changed in what is shown stays.
void LineRenderer::Grow(const std::string& text) {
  if (!text.starts_with(shown_)) return;
  out_ += std::string_view(text).substr(shown_.size());
  shown_ = text;
}

// The line the cursor is on: written again from its start when it changed other than by
// growing, blanks covering what it lost.
void LineRenderer::Show(const std::string& text) {
  if (text.starts_with(shown_)) {
    Grow(text);
    return;
  }
  out_ += kLineStart + text;
  size_t shown_cells = CellsOf(shown_), cells = CellsOf(text);
  if (shown_cells > cells) out_ += std::string(shown_cells - cells, ' ') + kLineStart + text;
  shown_ = text;
}

void LineRenderer::EndLine() {
  out_ += kLineEnd;
  written_ = std::max(written_, *current_);
  current_.reset();
  shown_.clear();
}

// The line the cursor is on gets its line end, so what follows the door starts a line.
std::string LineRenderer::Ending(const PcScreen&) {
  if (!current_ || shown_.empty()) return "";
  EndLine();
  return std::exchange(out_, {});
}

}  // namespace vellorim
