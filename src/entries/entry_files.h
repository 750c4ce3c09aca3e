// The entry files in the data directory: the month files, the local file and the birthday file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/text_file.h"

namespace vellorim {

// The month file of Date's month: the month-file prefix and the first three letters of the
// month's name, upper-cased as a whole ("C:\DATA\MIRAL.JUL").
std::string MonthFileName();

// Opens an entry file for reading when the directory search finds it; nothing when it is
// absent. A name that is found but cannot be read as a file ends the call with its failure.
std::optional<TextFileReader> OpenEntryFile(std::string_view dos_name);

}  // namespace vellorim
