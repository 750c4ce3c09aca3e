// Fixed columns of an entry line or a stored entry, counted from 1 and clipped to its
// length, and the fields an entry line holds in them. A column is a character, as the
// caller's screen shows it: one byte of a code-page 437 line, one character of a UTF-8 line
// however many bytes it takes, so that a UTF-8 line and its code-page 437 twin are read,
// shown and cut alike.
#pragma once

#include <cstddef>
#include <string_view>

namespace vellorim {

// Where column `column` of a text starts, in bytes; the text's size when it has fewer.
size_t ColumnOffset(std::string_view text, size_t column);
// The columns of a text.
size_t ColumnCount(std::string_view text);
// Whether a text has a column `column`.
inline bool HasColumn(std::string_view text, size_t column) { return ColumnOffset(text, column) < text.size(); }

// The columns `first` to `last` of one field.
struct EntryField {
  size_t first, last;
};

inline constexpr size_t kTypeColumn = 1;          // the type letter
inline constexpr EntryField kDateKeyField{2, 5};  // MMDD
inline constexpr EntryField kMonthField{2, 3};
inline constexpr EntryField kDayField{4, 5};
inline constexpr EntryField kYearField{6, 9};  // a reminder's range end MMDD instead
inline constexpr size_t kDayFlagColumn = 10;
inline constexpr size_t kEntryTextColumn = 11;

// Columns `first` to `last` of a text; fewer when the text is shorter.
inline std::string_view ColumnsOf(std::string_view text, size_t first, size_t last) {
  size_t start = ColumnOffset(text, first);
  return text.substr(start, ColumnOffset(text, last + 1) - start);
}

// The text from column `first` to its end; empty when the text is shorter.
inline std::string_view FromColumn(std::string_view text, size_t first) {
  return text.substr(ColumnOffset(text, first));
}

inline std::string_view FieldOf(std::string_view text, EntryField field) {
  return ColumnsOf(text, field.first, field.last);
}

}  // namespace vellorim
