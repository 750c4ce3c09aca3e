/*
 * Works byte by byte with plain arithmetic, so the length never changes and multi-byte UTF-8
 * characters survive.
 */
#include "core/ascii.h"

namespace vellorim {

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string UpperCasedAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperAscii(c);
  return upper;
}

}  // namespace vellorim
