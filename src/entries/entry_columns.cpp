#include "entries/entry_columns.h"

#include <algorithm>

#include "core/charset.h"
#include "core/utf8.h"

namespace vellorim {
namespace {

bool AsciiUpTo(std::string_view text, size_t length) {
  return std::all_of(text.begin(), text.begin() + std::min(length, text.size()),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

// Nearly every line holds ASCII in the columns the rules read: a column is then a byte, and
// only a line with other bytes there is told as UTF-8 or code page 437.
size_t ColumnOffset(std::string_view text, size_t column) {
  size_t bytes_before = column - 1;
  if (AsciiUpTo(text, bytes_before) || !IsUtf8Line(text)) return std::min(bytes_before, text.size());
  size_t offset = 0;
  for (size_t passed = 0; passed < bytes_before && offset < text.size(); ++passed) {
    offset += DecodeUtf8Front(text.substr(offset)).length;  // whole: the line is valid UTF-8
  }
  return offset;
}

size_t ColumnCount(std::string_view text) { return CharacterCount(text, LineCharset(text)); }

}  // namespace vellorim
