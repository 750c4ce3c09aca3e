#include "entries/entry_files.h"

#include "calendar/calendar.h"
#include "core/records.h"
#include "platform/count_matching_files.h"
#include "platform/dos_names.h"

namespace vellorim {

std::string MonthFileName() {
  // The data directory keeps its case: a Linux one is matched exactly.
  std::string_view prefix = Config.MonthFilePrefix;
  size_t directory = Config.MonthFilePrefix.starts_with(Config.DataPath) ? Config.DataPath.size() : 0;
  return std::string(prefix.substr(0, directory)) +
         UpperCasedAscii(std::string(prefix.substr(directory)) + Date.MonthName.substr(0, 3));
}

std::optional<TextFileReader> OpenEntryFile(std::string_view dos_name) {
  if (CountMatchingFiles(dos_name) == 0) return std::nullopt;
  return OpenDosTextFile(dos_name);
}

}  // namespace vellorim
