// The line the caller types at a prompt.
#pragma once

#include <string>

namespace vellorim {

// A typed line with echo and backspace editing, without its Enter. It holds at most
// 1,000 characters: keys past that are neither stored nor echoed. Escape sequences are
// dropped.
std::string ReadLine();

}  // namespace vellorim
