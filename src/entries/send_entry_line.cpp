#include <string>

#include "entries/display.h"
#include "terminal/output.h"

namespace vellorim {
namespace {

constexpr size_t kBrokenLength = 79;  // a text this long or longer is broken before column 80
constexpr size_t kLastBreakColumn = 79;
constexpr size_t kFirstBreakColumn = 13;
// A continuation stands after 12 blanks, under the text of the entry.
constexpr std::string_view kIndentBlanks = "            ";
constexpr size_t kIndent = kIndentBlanks.size();

constexpr std::string_view kBreaks = " \t";  // a blank or a tab

bool IsBreak(char c) { return kBreaks.find(c) != std::string_view::npos; }

void SendPiece(size_t indent, std::string_view text) {
  SetColor(TextColor::LightCyan);
  SendLine(std::string(kIndentBlanks.substr(0, indent)).append(text));
}

}  // namespace

// The text still to send is `indent` blanks followed by `rest`; it is kept as a view so that
// an entry of any length costs one pass over it.
void SendEntryLine(std::string_view text) {
  size_t indent = 0;
  std::string_view rest = text;
  if (rest.starts_with(kIndentBlanks)) {
    indent = kIndent;
    rest.remove_prefix(kIndent);
  }
  while (indent + rest.size() >= kBrokenLength) {
    // Columns from 13 on lie in `rest`, as indent is never more than 12.
    size_t column = kLastBreakColumn;
    while (column >= kFirstBreakColumn && !IsBreak(rest[column - 1 - indent])) --column;
    if (column < kFirstBreakColumn) break;  // no break: the text goes out whole
    size_t piece = column - 1 - indent;
    // The only break in column 13 behind 12 blanks: breaking there would rebuild the same
    // text for ever, so the word behind it goes out whole on its own line.
    if (column == kFirstBreakColumn && indent == kIndent) {
      piece = rest.find_first_of(kBreaks, 1);
      if (piece == std::string_view::npos) break;
    }
    SendPiece(indent, rest.substr(0, piece));
    rest.remove_prefix(piece);
    indent = kIndent;
  }
  if (indent + rest.size() > 0) SendPiece(indent, rest);
}

}  // namespace vellorim
