// Fixed columns of a stored entry, counted from 1, clipped to the entry's length, and the
// fields an entry line holds in them.
#pragma once

#include <algorithm>
#include <string_view>

namespace vellorim {

// The columns `first` to `last` of one field.
struct EntryField {
  size_t first, last;
};

inline constexpr size_t kTypeColumn = 1;  // the type letter
inline constexpr EntryField kDateKeyField{2, 5};  // MMDD
inline constexpr EntryField kMonthField{2, 3};
inline constexpr EntryField kDayField{4, 5};
inline constexpr EntryField kYearField{6, 9};  // a reminder's range end MMDD instead
inline constexpr size_t kDayFlagColumn = 10;
inline constexpr size_t kEntryTextColumn = 11;

// Columns `first` to `last` of a text; fewer when the text is shorter.
inline std::string_view ColumnsOf(std::string_view text, size_t first, size_t last) {
  size_t start = std::min(first - 1, text.size());
  return text.substr(start, last - first + 1);
}

// The text from column `first` to its end; empty when the text is shorter.
inline std::string_view FromColumn(std::string_view text, size_t first) {
  return text.substr(std::min(first - 1, text.size()));
}

inline std::string_view FieldOf(std::string_view text, EntryField field) {
  return ColumnsOf(text, field.first, field.last);
}

}  // namespace vellorim
