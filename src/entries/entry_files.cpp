#include "entries/entry_files.h"

#include "calendar/calendar.h"
#include "core/ascii.h"
#include "core/records.h"
#include "platform/dos_names.h"

namespace vellorim {

std::string MonthFileName() {
  // The data directory keeps its case: a Linux one is matched exactly.
  std::string_view prefix = Config.MonthFilePrefix;
  size_t directory = Config.MonthFilePrefix.starts_with(Config.DataPath) ? Config.DataPath.size() : 0;
  return std::string(prefix.substr(0, directory)) +
         UpperCasedAscii(std::string(prefix.substr(directory)) + Date.MonthName.substr(0, 3));
}

// The presence test and the opening share one lookup: the name found is the file opened.
std::optional<TextFileReader> OpenEntryFile(std::string_view dos_name) {
  std::optional<std::string> path = FindDosFile(dos_name);
  if (!path) return std::nullopt;
  return OpenTextFile(*path);
}

}  // namespace vellorim
