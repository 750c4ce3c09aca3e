#include "core/read_number.h"

#include <cmath>
#include <limits>

namespace vellorim {
namespace {

bool IsSkippedBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

int DigitValue(char c, int radix) {
  int value = -1;
  if (c >= '0' && c <= '9')
    value = c - '0';
  else if (c >= 'a' && c <= 'f')
    value = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    value = c - 'A' + 10;
  return value < radix ? value : -1;
}

// "&H" and "&O" numbers are 16-bit words: &HFFFF reads as -1; larger ones as 32-bit words.
double ReadRadix(std::string_view digits, int radix) {
  uint64_t value = 0;
  for (char c : digits) {
    int digit = DigitValue(c, radix);
    if (digit < 0) break;
    value = value * radix + digit;
    // Checked after every digit, which keeps the 64-bit value from overflowing however long the
    // text is; a number beyond 32 bits reads as 0.
    if (value > 0xFFFFFFFFu) return 0;
  }
  // The value decides, not the digit count: &H0000FFFF is -1 too, while &H10000 is 65536.
  if (value <= 0xFFFF) return static_cast<int16_t>(value);
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

double ReadDecimal(std::string_view text) {
  size_t i = 0;
  auto skip = [&] {
    while (i < text.size() && IsSkippedBlank(text[i])) ++i;
  };
  skip();
  double sign = 1;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    if (text[i] == '-') sign = -1;
    ++i;
  }
  double value = 0;
  bool fraction = false;
  double scale = 1;
  // "- 1 2.5x" gives sign -1, then 1, 12 and 12.5, stops at x and returns -12.5. A second point
  // also ends the number.
  for (;; ++i) {
    skip();
    if (i >= text.size()) break;
    char c = text[i];
    if (c >= '0' && c <= '9') {
      if (fraction) {
        scale /= 10;
        value += (c - '0') * scale;
      } else {
        value = value * 10 + (c - '0');
      }
    } else if (c == '.' && !fraction) {
      fraction = true;
    } else {
      break;
    }
  }
  return sign * value;
}

}  // namespace

double ReadNumber(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && IsSkippedBlank(text[start])) ++start;
  std::string_view rest = text.substr(start);
  if (rest.size() >= 2 && rest[0] == '&') {
    char kind = rest[1];
    if (kind == 'H' || kind == 'h') return ReadRadix(rest.substr(2), 16);
    if (kind == 'O' || kind == 'o') return ReadRadix(rest.substr(2), 8);
  }
  return ReadDecimal(rest);
}

int32_t RoundedToNearest(double value) {
  if (!(std::fabs(value) < 2147483647.0))
    return value < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::nearbyint(value));
}

int32_t RoundedDown(double value) {
  if (!(std::fabs(value) < 2147483647.0))
    return value < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::floor(value));
}

}  // namespace vellorim
