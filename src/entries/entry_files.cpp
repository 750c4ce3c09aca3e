#include "entries/entry_files.h"

#include "calendar/calendar.h"
#include "core/records.h"
#include "platform/count_matching_files.h"
#include "platform/dos_names.h"

namespace vellorim {

std::string MonthFileName() {
  return UpperCasedAscii(Config.MonthFilePrefix + Date.MonthName.substr(0, 3));
}

std::optional<TextFileReader> OpenEntryFile(std::string_view dos_name) {
  if (CountMatchingFiles(dos_name) == 0) return std::nullopt;
  return OpenDosTextFile(dos_name);
}

}  // namespace vellorim
