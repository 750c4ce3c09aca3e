// Letter case as DOS and the door's prompts see it: ASCII letters only, every other byte as
// it stands, whatever the locale.
#pragma once

#include <string>
#include <string_view>

namespace vellorim {

// The upper case of a to z; every other byte stays.
char UpperAscii(char c);
std::string UpperCasedAscii(std::string_view text);

// The lower case of A to Z; every other byte stays.
char LowerAscii(char c);
std::string LowerCasedAscii(std::string_view text);

}  // namespace vellorim
