#include "control/door_arguments.h"

#include <optional>

#include "caller/read_drop_file.h"
#include "core/path.h"
#include "core/read_number.h"
#include "core/records.h"
#include "platform/count_matching_files.h"
#include "platform/host.h"
#include "terminal/operator_messages.h"

namespace vellorim {
namespace {

constexpr int32_t kNodeBound = 65535;
constexpr size_t kNodeDigitsLimit = 5;

// A node number: decimal digits only, at most kNodeDigitsLimit of them, 1 to kNodeBound.
std::optional<int32_t> NodeNumber(const std::string& argument) {
  if (argument.size() > kNodeDigitsLimit) return std::nullopt;
  std::optional<int32_t> node = ReadDecimalDigits(argument, kNodeBound);
  if (node == 0) return std::nullopt;
  return node;
}

void LogUnused(const std::string& argument) { ShowOperatorLine("Argument not used: " + argument); }

// The first drop file in a directory: the three of the board kits, then the node's
// DORINFOn.DEF, then DORINFO1.DEF.
std::optional<std::string> FirstDropFileIn(const std::string& directory, int32_t node) {
  std::vector<std::string> names;
  for (const DropFile& file : kDropFiles) {
    if (file.layout == DropFileLayout::Dorinfo && node > 1) names.push_back("DORINFO" + std::to_string(node) + ".DEF");
    names.push_back(file.name);
  }
  for (const std::string& name : names) {
    std::string path = JoinPath(directory, name);
    if (CountMatchingFiles(path) > 0) return path;
  }
  return std::nullopt;
}

}  // namespace

DoorArguments ParseDoorArguments(const std::vector<std::string>& arguments) {
  using Action = DoorArguments::Action;
  DoorArguments parsed;
  for (const std::string& argument : arguments) {
    if (argument == "--help") return {Action::ShowHelp, {}, 0, {}};
    if (argument == "--version") return {Action::ShowVersion, {}, 0, {}};
    if (std::optional<int32_t> node = NodeNumber(argument); node && parsed.node == 0) {
      parsed.node = *node;
    } else if (argument.empty() || argument.starts_with("-") || node) {
      parsed.unused.push_back(argument);
    } else {
      parsed.paths.push_back(argument);
    }
  }
  return parsed;
}

std::string DoorUsage() {
  return "Usage: vellorim [DROPFILE | DIRECTORY] [NODE]\n"
         "Serves one caller of the board. DROPFILE is the caller's drop file, DOOR.SYS,\n"
         "CALLINFO.BBS, DOOR32.SYS or DORINFO1.DEF, under any name; DIRECTORY is where the\n"
         "drop file is (default: the current directory). NODE is the node number for the\n"
         "log. MIRALCON.CFG is read from the current directory. Arguments the door cannot\n"
         "use are named in the log; the call goes on without them.\n"
         "  --help     show this help and exit\n"
         "  --version  show the version and exit\n";
}

std::string DoorVersion() { return std::string(kProgramVersion) + "\n"; }

StartupFailureKind ChooseDropFile(const DoorArguments& arguments) {
  for (const std::string& argument : arguments.unused) LogUnused(argument);
  std::string directory, file, missing;
  for (const std::string& path : arguments.paths) {
    if (TheHost().IsDirectory(path) && directory.empty()) {
      directory = path;
    } else if (!TheHost().IsDirectory(path) && CountMatchingFiles(path) > 0 && file.empty()) {
      file = path;
    } else if (LayoutOfFileName(path) && missing.empty() && file.empty()) {
      missing = path;  // a drop file's name, with nothing there
    } else {
      LogUnused(path);
    }
  }
  if (file.empty() && !missing.empty()) {
    ShowOperatorLine("No drop file at " + missing);
    return StartupFailureKind::DropFileMissing;
  }
  if (file.empty()) {
    std::optional<std::string> found = FirstDropFileIn(directory, arguments.node);
    if (!found) {
      if (!directory.empty()) ShowOperatorLine("No drop file in " + directory);
      return StartupFailureKind::DropFileMissing;
    }
    file = *found;
  } else if (!directory.empty()) {
    LogUnused(directory);
  }
  Call.DropFilePath = file;
  Call.DropFileName = LayoutName(LayoutOfFileName(file));
  return StartupFailureKind::None;
}

}  // namespace vellorim
