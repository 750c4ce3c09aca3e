// UTF-8 as the door reads and writes it, strictly: no overlong forms, no surrogates, nothing
// past U+10FFFF. A byte that breaks these rules is no character, so text from a code-page 437
// file is never mistaken for UTF-8 by a lucky pair of bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vellorim {

struct Utf8Front {
  enum class Kind {
    Character,   // a whole character: `character`, from the first `length` bytes
    Incomplete,  // the bytes so far start a character that has not all arrived
    Invalid,     // the first byte starts no character (the first `length` = 1 byte is bad)
  };
  Kind kind;
  char32_t character = 0;
  size_t length = 1;
};

// What the bytes at the front of text are, as UTF-8. An empty text is Incomplete.
Utf8Front DecodeUtf8Front(std::string_view text);

// Whether text is well formed UTF-8 as a whole.
bool IsValidUtf8(std::string_view text);

// The UTF-8 bytes of a character (U+0000 to U+10FFFF, surrogates excepted).
std::string EncodeUtf8(char32_t character);

}  // namespace vellorim
