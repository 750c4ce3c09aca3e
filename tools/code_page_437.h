// Text for an entry file in code page 437, the door's character set.
#pragma once

#include <string>
#include <string_view>

namespace vellorim::tool {

// UTF-8 text (a byte that begins no UTF-8 sequence is read as Latin-1) in code page 437.
// What the code page lacks is transliterated ("Ł" to "L", "€" to "EUR"), "?" where nothing
// fits; control characters become blanks.
std::string ToCodePage437(std::string_view text);

}  // namespace vellorim::tool
