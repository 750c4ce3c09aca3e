// The tool's check of the door's set-up, from the door's directory: what the door would
// ignore or stumble over before a caller sees a single entry.
#pragma once

#include <optional>
#include <string>

namespace vellorim::tool {

// Checks MIRALCON.CFG in the current directory line by line, the data directory and its
// month files, the log as the user the door runs as (user; none: the one running the
// tool), the drop files there and the line settings. Prints each finding with its fix on one
// line, and notes that need no fix; gives the number of findings. The door's records must be
// set up (PrepareDoorRecords). stop is set when nothing further can be checked.
int CheckSetup(const std::string& door_directory, const std::optional<std::string>& user, bool& stop);

}  // namespace vellorim::tool
