// Where the entry files are, as the door finds them: a directory named on the command line,
// or the data directory that MIRALCON.CFG in the current directory names (its DOS path,
// drive mapping and case-insensitive names resolved by the door's own rules).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tool_host.h"

namespace vellorim::tool {

// One entry file by the door's name for it.
struct EntryFile {
  std::string dos_name;
  int month = 0;  // the month of a month file; 0 for the local file and the birthday file
  bool birthdays = false;
};

class DataDirectory {
 public:
  // Reads MIRALCON.CFG when the current directory has one (for the board name and, without a
  // directory argument, the data path) and makes the door's entry-file names point into the
  // directory. ToolError when there is no such directory or it cannot be read.
  DataDirectory(ToolHost& host, const std::optional<std::string>& directory);

  // The birthday file, the local file and the twelve month files, in the order a search reads them.
  std::vector<EntryFile> EntryFiles() const;
  // The door's name of a month's file, the data path included.
  static std::string MonthFile(int month);
  // The native path of an entry file: the one the door would open, or where it would stand.
  std::string PathOf(const std::string& dos_name) const;
  // The lines of an entry file as the door reads them; none when the door finds no such file.
  // ToolError when it is there but cannot be read.
  std::optional<std::vector<std::string>> ReadLines(const std::string& dos_name) const;
  const std::string& Native() const { return native_; }

 private:
  ToolHost& host_;
  std::string native_;  // the directory's native path, for messages and for writing
};

// What every verb works on: the door's records set up for a year, with the host and the
// recording line installed, and the data directory.
struct DoorSession {
  DoorSession(int year, const std::optional<std::string>& directory_argument)
      : directory(PrepareDoorRecords(host, kit, year), directory_argument) {}
  ToolHost host;
  RecordingKit kit;
  DataDirectory directory;
};

// The door's name of a month's file, without the data path ("MIRAL.JUL").
std::string MonthFileBaseName(int month);

}  // namespace vellorim::tool
