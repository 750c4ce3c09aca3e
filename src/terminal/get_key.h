// Keys from the caller's line, or from the local keyboard in a local call.
#pragma once

#include <string>

namespace vellorim {

// One key, never empty: a single character, a zero character and a scan code for an
// extended key of the local keyboard, or from the caller a whole escape sequence or a UTF-8
// character of several bytes (caller_keys.h). Waits as long as it takes.
std::string GetKey();

}  // namespace vellorim
