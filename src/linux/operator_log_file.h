// The operator log on Linux: lines appended to a file that twenty nodes may share.
#pragma once

#include <string>
#include <string_view>

#include "core/local_date_time.h"

namespace vellorim {

// "2024-07-01 12:00:00 " and the line.
std::string DatedLogLine(const LocalDateTime& now, std::string_view line);

// The line as the operator's terminal or an editor can show it: a line of either character
// set as its characters in UTF-8, each control as its glyph or '?' (ShownText), so nothing a
// caller or a file put in it acts as a control code.
std::string LogText(std::string_view line);

// Appends the line and a line feed to the file in one write, creating the file readable by
// its owner and group only. A file that cannot be opened is skipped, giving the system's
// error number (0 when it opened); a failed write is skipped; a FIFO without a reader does
// not block.
int AppendLogLine(const std::string& path, std::string_view line);

}  // namespace vellorim
