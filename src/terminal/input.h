// Keys from the caller's line, or from the local keyboard in a local call, and the two
// operations that wait for them: the typed line and the paging prompt.
//   GetKey     get_key.cpp
//   ReadLine   read_line.cpp
//   PagePause  page_pause.cpp
#pragma once

#include <string>

namespace vellorim {

// One key, never empty: a single character, or a zero character and a scan code for an
// extended key of the local keyboard. Waits as long as it takes.
std::string GetKey();
// A typed line with echo and backspace editing, without its Enter. It holds at most
// 1,000 characters: keys past that are neither stored nor echoed.
std::string ReadLine();
// The paging prompt, run by SendNewLine when a page is full.
void PagePause();

}  // namespace vellorim
