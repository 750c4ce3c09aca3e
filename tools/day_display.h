// The door's display of one date as the tool hands it out: the text a caller's screen holds
// after the display run cleared it, from the door's own search and display, without paging.
// Shared by show, which prints it, and bulletin, which writes it for the board to show.
#pragma once

#include <optional>
#include <string>

#include "arguments.h"
#include "core/charset.h"
#include "tool_host.h"

namespace vellorim::tool {

struct DayDisplayRequest {
  std::string entry;  // the date as the caller would type it
  int year = 0;       // the system year the door would have
  bool ansi = false;
  // A caller of this character set's bytes, CR LF kept; without one, the text for the
  // operator's terminal: UTF-8, each byte as its code-page 437 glyph, LF line ends.
  std::optional<Charset> charset;
  std::optional<std::string> directory;
};

// Takes the option at i (and its value) when it is one of the display's own: --ansi and
// --charset cp437|utf-8. False when it is none of them.
bool TakeDisplayOption(const Arguments& arguments, size_t& i, DayDisplayRequest& request);

// The display; none when the door's date prompt would reject the date, which is then said
// on standard error as the prompt says it. ToolError when the entry files cannot be read.
std::optional<std::string> DisplayDay(const DayDisplayRequest& request);

}  // namespace vellorim::tool
