// Keys from the caller's line, or from the local keyboard in a local call, and the two
// operations that wait for them: the typed line and the paging prompt.
//   GetKey     get_key.cpp
//   ReadLine   read_line.cpp
//   PagePause  page_pause.cpp
#pragma once

#include <string>

namespace vellorim {

// One key, never empty: a single character, a zero character and a scan code for an
// extended key of the local keyboard, or from the caller a whole escape sequence or a UTF-8
// character of several bytes (caller_keys.h). Waits as long as it takes.
std::string GetKey();
// A typed line with echo and backspace editing, without its Enter. It holds at most
// 1,000 characters: keys past that are neither stored nor echoed. Escape sequences are
// dropped.
std::string ReadLine();
// The paging prompt, run by SendNewLine when a page is full; an escape sequence answers nothing.
void PagePause();

}  // namespace vellorim
