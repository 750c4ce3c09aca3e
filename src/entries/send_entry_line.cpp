#include <string>

#include "core/cells.h"
#include "core/charset.h"
#include "core/utf8.h"
#include "entries/display.h"
#include "terminal/output.h"

namespace vellorim {
namespace {

// Columns are the cells a terminal shows the text in: one per character, two for a wide one,
// so a UTF-8 line breaks where its ASCII twin breaks. On a screen of 80 columns, a text of 79
// or more is broken at its last blank or tab up to column 79; a narrower window moves both
// to one column short of its width.
constexpr size_t kFirstBreakColumn = 13;
// A continuation stands after 12 blanks, under the text of the entry.
constexpr std::string_view kIndentBlanks = "            ";
constexpr size_t kIndent = kIndentBlanks.size();

constexpr std::string_view kBreaks = " \t";  // a blank or a tab

bool IsBreak(char c) { return kBreaks.find(c) != std::string_view::npos; }

// The length in bytes and the cells of the character at the front of a text.
struct Front {
  size_t length;
  size_t cells;
};

Front FrontOf(std::string_view text, Charset charset) {
  if (charset == Charset::Cp437) return {1, 1};
  Utf8Front front = DecodeUtf8Front(text);  // whole: the line is valid UTF-8
  return {front.length, static_cast<size_t>(CellWidth(front.character))};
}

// The text behind `indent` blanks up to the last break column: whether it fills that many
// columns or more, and the offset of its rightmost blank or tab in columns 13 to the last
// (npos: none).
struct Scan {
  bool long_text = false;
  size_t break_offset = std::string_view::npos;
};

Scan ScanForBreak(size_t indent, std::string_view rest, Charset charset, size_t last_break_column) {
  Scan scan;
  size_t column = indent + 1;  // where the next character starts
  for (size_t offset = 0; offset < rest.size() && column <= last_break_column;) {
    Front front = FrontOf(rest.substr(offset), charset);
    if (column >= kFirstBreakColumn && IsBreak(rest[offset])) scan.break_offset = offset;
    column += front.cells;
    offset += front.length;
  }
  scan.long_text = column > last_break_column;
  return scan;
}

void SendPiece(size_t indent, std::string_view text, Charset charset) {
  SetColor(TextColor::LightCyan);
  SendText(std::string(kIndentBlanks.substr(0, indent)).append(text), charset);
  SendNewLine();
}

}  // namespace

// The text still to send is `indent` blanks followed by `rest`; it is kept as a view so that
// an entry of any length costs one pass over it. Its pieces keep the character set of the
// whole line, whatever their own bytes look like.
void SendEntryLine(std::string_view text) {
  Charset charset = LineCharset(text);
  size_t last_break_column = static_cast<size_t>(LineWidth()) - 1;
  size_t indent = 0;
  std::string_view rest = text;
  if (rest.starts_with(kIndentBlanks)) {
    indent = kIndent;
    rest.remove_prefix(kIndent);
  }
  for (;;) {
    Scan scan = ScanForBreak(indent, rest, charset, last_break_column);
    if (!scan.long_text || scan.break_offset == std::string_view::npos) break;  // the text goes out whole
    size_t piece = scan.break_offset;
    // The only break in column 13 behind 12 blanks: breaking there would rebuild the same
    // text for ever, so the word behind it goes out whole on its own line.
    if (piece == 0 && indent == kIndent) {
      piece = rest.find_first_of(kBreaks, 1);
      if (piece == std::string_view::npos) break;
    }
    SendPiece(indent, rest.substr(0, piece), charset);
    rest.remove_prefix(piece);
    indent = kIndent;
  }
  if (indent + rest.size() > 0) SendPiece(indent, rest, charset);
}

}  // namespace vellorim
