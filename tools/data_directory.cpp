#include "data_directory.h"

#include <cerrno>

#include "calendar/calendar.h"
#include "control/read_config.h"
#include "core/diversions.h"
#include "core/path.h"
#include "core/records.h"
#include "entries/search_entries.h"
#include "linux/owned_fd.h"
#include "platform/count_matching_files.h"
#include "platform/dos_names.h"
#include "tool_error.h"

namespace vellorim::tool {
namespace {

// Opens the directory only to prove that it can be read; an empty path means the current
// directory.
void RequireReadable(const std::string& native, const std::string& shown_as) {
  OwnedDirectory dir(opendir(native.empty() ? "." : native.c_str()));
  if (!dir) throw ToolError("cannot read the directory " + shown_as + ": " + SystemMessage(errno));
}

std::string LastComponent(const std::string& dos_name) { return dos_name.substr(dos_name.find_last_of("\\/") + 1); }

// The native directory of the data path MIRALCON.CFG gave.
std::string ConfiguredDirectory() {
  std::optional<NativeLocation> location = LocateDosPath(Config.LocalFile);
  std::string shown = Config.DataPath.empty() ? "." : Config.DataPath;
  if (!location) throw ToolError("the data directory " + shown + " that MIRALCON.CFG names does not exist");
  RequireReadable(location->directory, shown);
  return location->directory;
}

}  // namespace

DataDirectory::DataDirectory(ToolHost& host, const std::optional<std::string>& directory) : host_(host) {
  host_.root.clear();
  ConfigOutcome outcome = ConfigOutcome::ConfigMissing;
  if (CountMatchingFiles("MIRALCON.CFG") > 0) outcome = ReadConfig();
  if (directory) {
    // The directory stands in for the door's current directory, where it looks without MIRAL=.
    std::string board_name = Config.BbsName;
    Config = DoorConfig{};
    Config.BbsName = board_name;
    RequireReadable(*directory, *directory);
    host_.root = *directory;
    native_ = *directory;
    return;
  }
  if (outcome == ConfigOutcome::ConfigMissing) {
    throw ToolError(
        "no MIRALCON.CFG in the current directory: run the tool in the door's directory, or name the "
        "data directory after the verb");
  }
  if (outcome == ConfigOutcome::ConfigWrongFormat) {
    throw ToolError("MIRALCON.CFG: MIRAL= names no data directory such as C:\\DATA\\");
  }
  native_ = ConfiguredDirectory();
}

std::vector<EntryFile> DataDirectory::EntryFiles() const {
  std::vector<EntryFile> files = {{Config.BirthdayFile, 0, true}, {Config.LocalFile, 0, false}};
  for (int month = 1; month <= 12; ++month) files.push_back({MonthFile(month), month, false});
  return files;
}

std::string DataDirectory::MonthFile(int month) {
  // Overwrites the shared Date record, so code that is working on a date must set it again
  // afterwards; EntryFiles leaves it at 1 December.
  DescribeDate(month, 1);
  return MonthFileName();
}

std::string DataDirectory::PathOf(const std::string& dos_name) const {
  if (std::optional<std::string> found = FindDosFile(dos_name)) return host_.Native(*found);
  return JoinPath(native_, LastComponent(dos_name));
}

std::optional<std::vector<std::string>> DataDirectory::ReadLines(const std::string& dos_name) const {
  try {
    std::optional<TextFileReader> file = OpenEntryFile(dos_name);
    if (!file) return std::nullopt;
    std::vector<std::string> lines;
    std::string_view line;
    while (file->NextLine(line)) lines.emplace_back(line);
    return lines;
  } catch (const DoorFailure& failure) {
    throw ToolError(ReadFailure(PathOf(dos_name), failure.Code()));
  }
}

std::string MonthFileBaseName(int month) { return LastComponent(DataDirectory::MonthFile(month)); }

}  // namespace vellorim::tool
