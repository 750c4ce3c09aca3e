// The paging prompt.
#pragma once

namespace vellorim {

// The paging prompt, which SendNewLine runs as Terminal.PagePrompt when a page is full; an
// escape sequence answers nothing.
void PagePause();

}  // namespace vellorim
