// Keys from the caller's line, or from the local keyboard in a local call.
#pragma once

#include <string>

namespace vellorim {

// One key: a single character, or a zero character and a scan code for an extended key.
std::string GetKey();
// A typed line with echo and backspace editing, without its Enter.
std::string ReadLine();
// The paging prompt, run by SendNewLine when a page is full.
void PagePause();

}  // namespace vellorim
