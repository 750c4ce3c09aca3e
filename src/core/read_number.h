// The one rule by which the door reads a number from text: a decimal number with optional
// sign and fraction (blanks, tabs, CR and LF skipped anywhere inside it), or "&H" hex and
// "&O" octal digits. Reading stops at the first character that cannot continue the number;
// text that does not begin with a number reads as 0.
#pragma once

#include <cstdint>
#include <string_view>

namespace vellorim {

double ReadNumber(std::string_view text);

// The ways callers take the value to a whole number.
int32_t RoundedToNearest(double value);  // halves to even, as the door's arithmetic does
int32_t RoundedDown(double value);

}  // namespace vellorim
