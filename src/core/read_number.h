// The one rule by which the door reads a number from text: a decimal number with optional
// sign and fraction (blanks, tabs, CR and LF skipped anywhere inside it), or "&H" hex and
// "&O" octal digits. Reading stops at the first character that cannot continue the number;
// text that does not begin with a number reads as 0.
// Where a field must hold a whole number and nothing else, ReadDecimalDigits reads it.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace vellorim {

double ReadNumber(std::string_view text);

// A whole number written in decimal digits alone ("0042"), no sign and no blank: none for
// empty text, for any other character and for a value above `bound`. Inline: the search
// reads the range end of every reminder line with it.
inline std::optional<int32_t> ReadDecimalDigits(std::string_view digits,
                                                int32_t bound = std::numeric_limits<int32_t>::max()) {
  if (digits.empty()) return std::nullopt;
  int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > bound) return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

// The ways callers take the value to a whole number.
int32_t RoundedToNearest(double value);  // halves to even, as the door's arithmetic does
int32_t RoundedDown(double value);

}  // namespace vellorim
