// The tool's verbs, each given the arguments after its name; each returns the exit
// status and throws ToolError for a usage error or what it cannot read or write.
#pragma once

#include <string>
#include <vector>

namespace vellorim::tool {

using Arguments = std::vector<std::string>;

// Lists every line of the entry files that can never be shown, and why. 1 when it listed any.
int RunCheck(const Arguments& arguments);
// What a caller sees for one date, without paging.
int RunShow(const Arguments& arguments);
// Builds month files from calendar files in the BSD calendar format.
int RunImport(const Arguments& arguments);
// Takes back the lines an import of the calendar files added.
int RunRemove(const Arguments& arguments);
// Writes the display of a date (today unless given) as a file a board shows at logon.
int RunBulletin(const Arguments& arguments);

}  // namespace vellorim::tool
