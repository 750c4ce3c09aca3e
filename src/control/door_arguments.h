// The door's command line. Boards start doors with all kinds of command lines, so no
// argument turns a caller away: --help and --version print; --config FILE names the
// configuration file; a plain number is the node; any other argument is a path, which
// start-up takes as the drop file or as the directory that holds it (ChooseDropFile), or
// names in the log as not used.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/records.h"

namespace vellorim {

struct DoorArguments {
  enum class Action { RunCall, ShowHelp, ShowVersion };
  Action action = Action::RunCall;
  std::vector<std::string> paths;   // drop files or their directories, in the order given
  int32_t node = 0;                 // the node number given; 0: none
  std::vector<std::string> unused;  // options the door does not know, a second node number
  std::string config;               // --config FILE; empty: VELLORIM_CONFIG, else MIRALCON.CFG here
};

// The arguments after the program name.
DoorArguments ParseDoorArguments(const std::vector<std::string>& arguments);

// What --help and --version print.
std::string DoorUsage();
std::string DoorVersion();

// Start-up's choice of the drop file from the paths given, else from the current directory
// (in a directory given, a DOOR32.SYS that names a handle first; the log names the files
// passed over): sets DropFilePath and DropFileName (its layout when its name tells it), or
// gives DropFileMissing. Paths and arguments it cannot use are named in the log.
[[nodiscard]] StartupFailureKind ChooseDropFile(const DoorArguments& arguments);

// The configuration file to read: --config, else VELLORIM_CONFIG, else MIRALCON.CFG in the
// current directory.
std::string ConfigFileOf(const DoorArguments& arguments);

}  // namespace vellorim
