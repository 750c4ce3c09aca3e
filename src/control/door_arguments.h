// The door's command line: at most one argument, the path of the drop file, or --help or
// --version.
#pragma once

#include <string>
#include <vector>

namespace vellorim {

struct DoorArguments {
  enum class Action { RunCall, ShowHelp, ShowVersion, Refuse };
  Action action = Action::RunCall;
  std::string drop_file;  // for RunCall; empty: look in the current directory
  std::string error;      // for Refuse: what is wrong, for standard error
};

// The arguments after the program name.
DoorArguments ParseDoorArguments(const std::vector<std::string>& arguments);

// What --help and --version print.
std::string DoorUsage();
std::string DoorVersion();

}  // namespace vellorim
