#include "entries/entry_files.h"

#include "calendar/chosen_date.h"
#include "control/count_matching_files.h"
#include "control/door_config.h"
#include "platform/dos_names.h"
#include "platform/host_failure.h"

namespace vellorim {

std::string MonthFileName() {
  std::string name = Config.MonthFilePrefix + Date.MonthName.substr(0, 3);
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

std::optional<TextFileReader> OpenEntryFile(std::string_view dos_name) {
  if (CountMatchingFiles(dos_name) == 0) return std::nullopt;
  std::optional<std::string> path = FindDosFile(dos_name);
  // Found a moment ago and gone now: as DOS would report the open.
  if (!path) throw DoorFailure(failure_code::kFileNotFound);
  return OpenTextFile(*path);
}

}  // namespace vellorim
