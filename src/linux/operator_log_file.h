// The operator log on Linux: lines appended to a file that twenty nodes may share.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/local_date_time.h"

namespace vellorim {

// "2024-07-01 12:00:00 [4711] " (the date, the door's process id) and the line.
std::string DatedLogLine(const LocalDateTime& now, std::string_view line);

// The once-said note on a log file the door cannot open: the path, the system's reason, the
// owner and mode of the file or of its directory, and the user the door runs as.
std::string LogFailureNote(const std::string& path, int error);

// The name the system knows a user id by, if any.
std::optional<std::string> AccountName(uid_t uid);
// The name of a user id, or the number when the system knows no name for it.
std::string UserName(uid_t uid);
// A file's owner, group and mode as "bbs:bbs 0640".
std::string OwnerAndMode(const struct stat& status);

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
