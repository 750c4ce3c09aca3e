#include "linux/line_renderer.h"

#include <algorithm>
#include <utility>

#include "core/cp437.h"

namespace vellorim {
namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr char kLineStart[] = "\r";

// The bytes of a row without its trailing blanks, but at least its first length bytes.
std::string RowUpTo(const PcScreen& screen, int row, size_t length) {
  std::string text = screen.RowText(row);
  size_t end = text.find_last_not_of(' ');
  text.resize(std::max(length, end == std::string::npos ? 0 : end + 1));
  return text;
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
      Show(RowUpTo(screen, row, static_cast<size_t>(screen.CursorColumn() - 1)));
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
  for (const std::string& text : bar) out_ += Cp437Glyphs(text) + kLineEnd;
}

void LineRenderer::Begin(uint64_t line) {
  if (current_ == line) return;
  if (current_) EndLine();
  current_ = line;
}

// A completed line: what it gained is added; what changed in what is shown stays.
void LineRenderer::Grow(const std::string& text) {
  if (!text.starts_with(shown_)) return;
  out_ += Cp437Glyphs(std::string_view(text).substr(shown_.size()));
  shown_ = text;
}

// The line the cursor is on: written again from its start when it changed other than by
// growing, blanks covering what it lost.
void LineRenderer::Show(const std::string& text) {
  if (text.starts_with(shown_)) {
    Grow(text);
    return;
  }
  out_ += kLineStart + Cp437Glyphs(text);
  if (shown_.size() > text.size()) {
    out_ += std::string(shown_.size() - text.size(), ' ') + kLineStart + Cp437Glyphs(text);
  }
  shown_ = text;
}

void LineRenderer::EndLine() {
  out_ += kLineEnd;
  written_ = std::max(written_, *current_);
  current_.reset();
  shown_.clear();
}

// The line the cursor is on gets its line end, so what follows the door starts a line.
std::string LineRenderer::Ending() {
  if (!current_ || shown_.empty()) return "";
  EndLine();
  return std::exchange(out_, {});
}

}  // namespace vellorim
