#include "control/door_arguments.h"

#include <optional>

#include "caller/read_drop_file.h"
#include "control/read_config.h"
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

// The drop files in a directory, in the order they are looked for: the three of the board
// kits, then the node's DORINFOn.DEF, then DORINFO1.DEF.
std::vector<std::string> DropFilesIn(const std::string& directory, int32_t node) {
  std::vector<std::string> names;
  for (const DropFile& file : kDropFiles) {
    if (file.layout == DropFileLayout::Dorinfo && node > 1) names.push_back("DORINFO" + std::to_string(node) + ".DEF");
    names.push_back(file.name);
  }
  std::vector<std::string> found;
  for (const std::string& name : names) {
    std::string path = JoinPath(directory, name);
    if (CountMatchingFiles(path) > 0) found.push_back(path);
  }
  return found;
}

// The drop file to read of those found. A board that writes every drop file into a node
// directory hands the caller's line over only in its DOOR32.SYS, so there one that names a
// handle comes first; in the working directory the order stands as it always has.
std::optional<std::string> ChosenDropFile(const std::vector<std::string>& found, bool node_directory) {
  if (found.empty()) return std::nullopt;
  if (node_directory) {
    for (const std::string& path : found) {
      if (LayoutOfFileName(path) == DropFileLayout::Door32Sys && Door32NamesHandle(path)) return path;
    }
  }
  return found.front();
}

// "Drop file node3/DOOR32.SYS taken; passed over: node3/DOOR.SYS", when there was a choice.
void LogChoice(const std::string& taken, const std::vector<std::string>& found) {
  std::string passed_over;
  for (const std::string& path : found) {
    if (path != taken) passed_over += (passed_over.empty() ? "" : ", ") + path;
  }
  if (!passed_over.empty()) ShowOperatorLine("Drop file " + taken + " taken; passed over: " + passed_over);
}

}  // namespace

DoorArguments ParseDoorArguments(const std::vector<std::string>& arguments) {
  using Action = DoorArguments::Action;
  DoorArguments parsed;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--help") return {Action::ShowHelp, {}, 0, {}, {}};
    if (argument == "--version") return {Action::ShowVersion, {}, 0, {}, {}};
    if (argument == "--config" && i + 1 < arguments.size() && parsed.config.empty()) {
      parsed.config = arguments[++i];
    } else if (argument.starts_with("--config=") && argument.size() > 9 && parsed.config.empty()) {
      parsed.config = argument.substr(9);
    } else if (std::optional<int32_t> node = NodeNumber(argument); node && parsed.node == 0) {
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
  return "Usage: vellorim [--config FILE] [DROPFILE | DIRECTORY] [NODE]\n"
         "Serves one caller of the board. DROPFILE is the caller's drop file, DOOR.SYS,\n"
         "CALLINFO.BBS, DOOR32.SYS or DORINFO1.DEF, under any name; DIRECTORY is where the\n"
         "drop file is (default: the current directory; in a DIRECTORY given, a DOOR32.SYS\n"
         "that names the caller's descriptor comes first). NODE is the node number for the\n"
         "log.\n"
         "MIRALCON.CFG is read from the current directory, or from FILE (also given as\n"
         "VELLORIM_CONFIG=FILE in the environment). Arguments the door cannot use are named\n"
         "in the log; the call goes on without them.\n"
         "  --config FILE  the configuration file instead of ./MIRALCON.CFG\n"
         "  --help         show this help and exit\n"
         "  --version      show the version and exit\n";
}

std::string ConfigFileOf(const DoorArguments& arguments) {
  if (!arguments.config.empty()) return arguments.config;
  std::optional<std::string> named = TheHost().GetEnv("VELLORIM_CONFIG");
  return named && !named->empty() ? *named : kConfigFileName;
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
    std::vector<std::string> found = DropFilesIn(directory, arguments.node);
    std::optional<std::string> chosen = ChosenDropFile(found, !directory.empty());
    if (!chosen) {
      if (directory.empty()) {
        LogOperatorLine("No drop file in " + TheHost().WorkingDirectory());
      } else {
        ShowOperatorLine("No drop file in " + directory);
      }
      return StartupFailureKind::DropFileMissing;
    }
    file = *chosen;
    LogChoice(file, found);
  } else if (!directory.empty()) {
    LogUnused(directory);
  }
  Call.DropFilePath = file;
  Call.DropFileName = LayoutName(LayoutOfFileName(file));
  return StartupFailureKind::None;
}

}  // namespace vellorim
