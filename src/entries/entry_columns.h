// Fixed columns of a stored entry, counted from 1, clipped to the entry's length.
#pragma once

#include <algorithm>
#include <string_view>

namespace vellorim {

// Columns `first` to `last` of a text; fewer when the text is shorter.
inline std::string_view ColumnsOf(std::string_view text, size_t first, size_t last) {
  size_t start = std::min(first - 1, text.size());
  return text.substr(start, last - first + 1);
}

// The text from column `first` to its end; empty when the text is shorter.
inline std::string_view FromColumn(std::string_view text, size_t first) {
  return text.substr(std::min(first - 1, text.size()));
}

}  // namespace vellorim
