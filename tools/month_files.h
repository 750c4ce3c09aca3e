// Writing month files: new lines merged into what a file holds, the file replaced whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vellorim::tool {

// A line with "C" in its day flag column, which continues the entry before it.
bool IsContinuationLine(std::string_view line);

// The file's own lines in their order, each new line (sorted by date and year) after the
// file's lines of its date and before the first entry of a later date. A continuation line
// stays behind the line it continues.
std::vector<std::string> MergedLines(const std::vector<std::string>& existing, std::vector<std::string> added);

// Writes the lines with CR LF to a temporary file beside path and renames it over path, so
// that a write cut short leaves the file as it was. ToolError when it cannot.
void ReplaceFile(const std::string& path, const std::vector<std::string>& lines);

}  // namespace vellorim::tool
