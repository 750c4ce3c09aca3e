#include "entries/entry_files.h"

#include "calendar/chosen_date.h"
#include "control/door_config.h"
#include "platform/dos_names.h"

namespace vellorim {

std::string MonthFileName() {
  return UpperCasedAscii(Config.MonthFilePrefix + Date.MonthName.substr(0, 3));
}

// The presence test and the opening share one lookup: the name found is the file opened.
std::optional<TextFileReader> OpenEntryFile(std::string_view dos_name) {
  std::optional<std::string> path = FindDosFile(dos_name);
  if (!path) return std::nullopt;
  return OpenTextFile(*path);
}

}  // namespace vellorim
