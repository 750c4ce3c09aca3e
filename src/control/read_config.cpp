#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "control/read_config.h"
#include "core/ascii.h"
#include "core/diversions.h"
#include "core/read_number.h"
#include "core/trim.h"
#include "platform/count_matching_files.h"
#include "platform/dos_names.h"
#include "platform/host.h"
#include "platform/text_file.h"
#include "terminal/operator_messages.h"

namespace vellorim {
namespace {

bool StartsWith(std::string_view text, std::string_view key) { return text.substr(0, key.size()) == key; }

// The value of a "KEY=" line (the line upper-cased) with the blanks around it taken off, or
// none when the line holds another key.
std::optional<std::string_view> KeyedValue(std::string_view upper, std::string_view key) {
  if (!StartsWith(upper, key)) return std::nullopt;
  return WithoutBlanksAround(upper.substr(key.size()));
}

// For TELNET=, CHARSET= and IDLE= alike, in any case: a later such line replaces an earlier
// one, and any other value is ignored.

// TELNET=AUTO, YES or NO.
void ApplyTelnetLine(std::string_view upper) {
  std::optional<std::string_view> value = KeyedValue(upper, "TELNET=");
  if (value == "YES") Config.Telnet = true;
  if (value == "NO") Config.Telnet = false;
  if (value == "AUTO") Config.Telnet.reset();
}

// CHARSET=AUTO, CP437 or UTF-8.
void ApplyCharsetLine(std::string_view upper) {
  std::optional<std::string_view> value = KeyedValue(upper, "CHARSET=");
  if (value == "AUTO") Config.CallerCharset.reset();
  if (value == "CP437") Config.CallerCharset = Charset::Cp437;
  if (value == "UTF-8") Config.CallerCharset = Charset::Utf8;
}

// IDLE= a whole number of seconds.
void ApplyIdleLine(std::string_view upper) {
  std::optional<std::string_view> value = KeyedValue(upper, "IDLE=");
  if (!value) return;
  if (std::optional<int32_t> seconds = ReadDecimalDigits(*value)) Config.IdleSeconds = *seconds;
}

// Applies the key rules to one line; returns whether the line held a malformed data path.
bool ApplyConfigLine(std::string_view line) {
  std::string upper = UpperCasedAscii(line);
  if (StartsWith(line, "BBSNAME=") && line.size() > 9) {
    Config.BbsName = std::string(WithoutLeadingBlanks(line.substr(8)));
  }
  if (StartsWith(upper, "CTSCHECK=") && upper.size() > 10 && Config.FlowControl == 0) {
    Config.FlowControl = upper.find("NO") != std::string::npos ? 1 : 2;
  }
  if (StartsWith(upper, "FOSSIL=") && upper.size() > 7 && upper.find('Y') != std::string::npos) {
    Config.UseFossil = true;
    Config.FlowControl = 2;
  }
  if (StartsWith(line, "LOGFILE=") && line.size() > 8) {
    Config.LogFile = std::string(WithoutBlanksAround(line.substr(8)));
  }
  ApplyTelnetLine(upper);
  ApplyCharsetLine(upper);
  ApplyIdleLine(upper);
  bool malformed = false;
  if (StartsWith(line, "MIRAL=") && line.size() > 9) {
    std::string path(WithoutBlanksAround(line.substr(6)));
    // A Linux directory is taken as it stands; a DOS one needs its drive.
    char separator = !path.empty() && path.front() == '/' ? '/' : '\\';
    malformed = separator == '\\' && (path.size() < 3 || path[1] != ':' || path[2] != '\\');
    if (path.empty() || path.back() != separator) path.push_back(separator);
    Config.DataPath = path;
  }
  return malformed;
}

}  // namespace

ConfigOutcome ReadConfig(const std::string& config_file) {
  if (CountMatchingFiles(config_file) == 0) {
    if (config_file == kConfigFileName) {
      LogOperatorLine("No " + std::string(kConfigFileName) + " in " + TheHost().WorkingDirectory() +
                      " (start the door there, or name the file with --config)");
    } else {
      LogOperatorLine("No configuration file at " + config_file);
    }
    return ConfigOutcome::ConfigMissing;
  }
  bool malformed_path = false;
  {
    TextFileReader file = OpenDosTextFile(config_file);
    std::string_view line;
    for (int number = 1; file.NextLine(line); ++number) {
      if (!ApplyConfigLine(line)) continue;
      malformed_path = true;
      LogOperatorLine(config_file + " line " + std::to_string(number) + ": " + std::string(line) +
                      " is neither a Linux path starting with / nor a DOS path with its drive (C:\\...)");
    }
  }
  if (malformed_path) return ConfigOutcome::ConfigWrongFormat;
  // A file named by its path elsewhere: its own directory stands in for the working
  // directory, for the entry files without MIRAL= and for a LOGFILE= given relative.
  size_t slash = config_file.rfind('/');
  if (config_file != kConfigFileName && slash != std::string::npos) {
    std::string directory = config_file.substr(0, slash + 1);
    if (Config.DataPath.empty()) Config.DataPath = directory;
    if (!Config.LogFile.empty() && Config.LogFile.front() != '/') Config.LogFile = directory + Config.LogFile;
  }
  Config.MonthFilePrefix = Config.DataPath + "MIRAL.";
  Config.BirthdayFile = Config.DataPath + "MIRAL.BIR";
  Config.LocalFile = Config.DataPath + "MIRAL.LCL";
  return ConfigOutcome::Success;
}

void CheckDataDirectory() {
  if (Config.DataPath.empty()) return;  // the current directory, where MIRALCON.CFG was found
  std::optional<NativeLocation> location = LocateDosPath(Config.BirthdayFile);
  if (!location || !TheHost().IsDirectory(location->directory.empty() ? "." : location->directory)) {
    ShowOperatorMessage("Data directory not found: " + Config.DataPath);
    return;
  }
  // One that cannot be read ends the call here, naming it, rather than at the first search.
  try {
    TheHost().ListDirectory(location->directory);
  } catch (const DoorFailure& failure) {
    throw DoorFailure(failure.Code(), Config.DataPath);
  }
}

}  // namespace vellorim
