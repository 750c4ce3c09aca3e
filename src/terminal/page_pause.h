// The paging prompt.
#pragma once

namespace vellorim {

// The paging prompt, run by SendNewLine when a page is full; an escape sequence answers nothing.
void PagePause();

}  // namespace vellorim
