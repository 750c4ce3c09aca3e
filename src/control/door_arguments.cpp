#include "control/door_arguments.h"

#include "caller/caller_profile.h"
#include "core/records.h"

namespace vellorim {

DoorArguments ParseDoorArguments(const std::vector<std::string>& arguments) {
  using Action = DoorArguments::Action;
  DoorArguments parsed;
  for (const std::string& argument : arguments) {
    if (argument == "--help") return {Action::ShowHelp, "", ""};
    if (argument == "--version") return {Action::ShowVersion, "", ""};
    if (argument.starts_with("-")) return {Action::Refuse, "", "unknown option " + argument};
    if (!parsed.drop_file.empty()) return {Action::Refuse, "", "only one drop file can be given"};
    if (DropFileLayoutName(argument).empty()) {
      return {Action::Refuse, "", "not a DOOR.SYS, CALLINFO.BBS or DOOR32.SYS: " + argument};
    }
    parsed.drop_file = argument;
  }
  return parsed;
}

std::string DoorUsage() {
  return "Usage: vellorim [DROPFILE]\n"
         "Serves one caller of the board. DROPFILE is the path of the caller's DOOR.SYS,\n"
         "CALLINFO.BBS or DOOR32.SYS (its name in any case); without it the first of these\n"
         "in the current directory is read. MIRALCON.CFG is read from the current directory.\n"
         "  --help     show this help and exit\n"
         "  --version  show the version and exit\n";
}

std::string DoorVersion() { return std::string(kProgramVersion) + "\n"; }

}  // namespace vellorim
