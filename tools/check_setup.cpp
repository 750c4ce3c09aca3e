#include "check_setup.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

#include "caller/read_drop_file.h"
#include "control/read_config.h"
#include "core/ascii.h"
#include "core/path.h"
#include "core/records.h"
#include "core/trim.h"
#include "data_directory.h"
#include "linux/operator_log_file.h"
#include "platform/count_matching_files.h"
#include "platform/dos_names.h"
#include "platform/host.h"
#include "platform/text_file.h"
#include "tool_error.h"

namespace vellorim::tool {
namespace {

constexpr std::array<std::string_view, 8> kKeys = {"BBSNAME", "CTSCHECK", "FOSSIL",  "MIRAL",
                                                   "LOGFILE", "TELNET",   "CHARSET", "IDLE"};
// The keys the door takes in upper case only.
constexpr std::array<std::string_view, 3> kUpperCaseKeys = {"BBSNAME", "MIRAL", "LOGFILE"};

template <size_t N>
bool OneOf(std::string_view word, const std::array<std::string_view, N>& words) {
  for (std::string_view known : words) {
    if (word == known) return true;
  }
  return false;
}

bool IsKeyWord(std::string_view word) {
  if (word.empty()) return false;
  for (char c : word) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

class Findings {
 public:
  void Add(const std::string& where, const std::string& what, const std::string& fix) {
    std::printf("%s: %s; fix: %s\n", where.c_str(), what.c_str(), fix.c_str());
    ++count_;
  }
  static void Note(const std::string& where, const std::string& what) {
    std::printf("%s: %s\n", where.c_str(), what.c_str());
  }
  int Count() const { return count_; }

 private:
  int count_ = 0;
};

// Why the door passes over a value it does not take; empty when it takes it.
std::string BadValue(std::string_view key, std::string_view line, std::string_view value) {
  std::string upper = UpperCasedAscii(value);
  if (key == "BBSNAME" && line.size() <= 9) return "write a name of two characters or more";
  if (key == "CTSCHECK" && line.size() <= 10) return "write CTSCHECK=YES or NO";
  if (key == "FOSSIL" && upper != "YES" && upper != "NO" && upper.find('Y') == std::string::npos) {
    return "write FOSSIL=YES or NO";
  }
  if (key == "MIRAL" && line.size() <= 9) return "write the data directory's path after MIRAL=";
  if (key == "LOGFILE" && line.size() <= 8) return "write the log's path after LOGFILE=";
  if (key == "TELNET" && upper != "AUTO" && upper != "YES" && upper != "NO") return "write TELNET=AUTO, YES or NO";
  if (key == "CHARSET" && upper != "AUTO" && upper != "CP437" && upper != "UTF-8") {
    return "write CHARSET=AUTO, CP437 or UTF-8";
  }
  if (key == "IDLE" && (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos)) {
    return "give whole seconds, such as IDLE=300 (0: no limit)";
  }
  return "";
}

// One line of MIRALCON.CFG that looks like a setting the door would not take.
void CheckConfigLine(const std::string& where, std::string_view line, Findings& findings) {
  std::string_view text = WithoutBlanksAround(line);
  if (text.empty() || text.front() == ';' || text.front() == '#') return;  // a remark
  size_t equals = line.find('=');
  if (equals == std::string_view::npos) return;
  std::string_view written = line.substr(0, equals);
  std::string key = UpperCasedAscii(WithoutBlanksAround(written));
  if (!IsKeyWord(WithoutBlanksAround(written))) return;  // text with an = in it, a remark
  std::string shown = std::string(WithoutBlanksAround(line.substr(0, std::min(line.size(), equals + 1 + 20))));
  if (!OneOf(key, kKeys)) {
    findings.Add(where, "unknown key " + shown + " is ignored",
                 "the keys are BBSNAME=, MIRAL=, LOGFILE=, FOSSIL=, CTSCHECK=, TELNET=, CHARSET=, IDLE=");
    return;
  }
  if (written.front() == ' ' || written.front() == '\t') {
    findings.Add(where, key + "= after blanks is ignored", "start the line with " + key + "=");
    return;
  }
  if (OneOf(key, kUpperCaseKeys) && written != key) {
    findings.Add(where, std::string(written) + "= is ignored: the door takes " + key + "= in upper case only",
                 "write " + key + "=");
    return;
  }
  std::string_view value = WithoutBlanksAround(line.substr(equals + 1));
  if (std::string why = BadValue(key, line, value); !why.empty()) {
    findings.Add(where, key + "=" + std::string(value) + " is ignored", why);
    return;
  }
  std::string upper = UpperCasedAscii(value);
  if (key == "FOSSIL" && upper != "YES" && upper.find('Y') != std::string::npos) {
    findings.Add(where, "FOSSIL=" + std::string(value) + " is taken as YES, for the Y in it", "write FOSSIL=YES or NO");
  }
  if (key == "MIRAL" && value.front() != '/' && (value.size() < 3 || value[1] != ':' || value[2] != '\\')) {
    findings.Add(where,
                 "MIRAL=" + std::string(value) + " ends every call with \" Configuration file in wrong format.\"",
                 "write a Linux path starting with / or a DOS path with its drive (C:\\...)");
  }
}

struct User {
  std::string name;
  uid_t uid = 0;
  std::vector<gid_t> groups;
};

User UserNamed(const std::optional<std::string>& name) {
  passwd* entry = name ? getpwnam(name->c_str()) : getpwuid(geteuid());
  if (!entry) throw ToolError("no user " + name.value_or(std::to_string(geteuid())) + " on this system");
  User user{entry->pw_name, entry->pw_uid, {}};
  int count = 64;
  user.groups.resize(static_cast<size_t>(count));
  if (getgrouplist(entry->pw_name, entry->pw_gid, user.groups.data(), &count) < 0) {
    user.groups.resize(static_cast<size_t>(count));
    getgrouplist(entry->pw_name, entry->pw_gid, user.groups.data(), &count);
  }
  user.groups.resize(static_cast<size_t>(count));
  return user;
}

// Whether the user may do what the bits of the file's mode allow (2 write, 1 search).
bool Allowed(const User& user, const struct stat& status, unsigned want) {
  if (user.uid == 0) return true;
  if (status.st_uid == user.uid) return ((status.st_mode >> 6) & want) == want;
  for (gid_t group : user.groups) {
    if (group == status.st_gid) return ((status.st_mode >> 3) & want) == want;
  }
  return (status.st_mode & want) == want;
}

void CheckLog(const User& user, Findings& findings) {
  if (Config.LogFile.empty()) {
    Findings::Note("LOGFILE=", "none: the door logs to standard error only");
    return;
  }
  const std::string& path = Config.LogFile;
  std::string directory = DirectoryOf(path);
  struct stat status {};
  if (stat(path.c_str(), &status) == 0) {
    if (!S_ISREG(status.st_mode)) {
      findings.Add(path, "the log is no regular file", "point LOGFILE= at a file");
    } else if (!Allowed(user, status, 2)) {
      findings.Add(path, "the log is " + OwnerAndMode(status) + ", which " + user.name + " cannot write",
                   "chown " + user.name + " " + path);
    }
    return;
  }
  if (stat(directory.c_str(), &status) != 0) {
    findings.Add(path, "the log's directory " + directory + " is missing",
                 "install -d -o " + user.name + " " + directory);
  } else if (!Allowed(user, status, 3)) {
    findings.Add(path,
                 "the log's directory " + directory + " is " + OwnerAndMode(status) + ", where " + user.name +
                     " cannot make the log",
                 "chown " + user.name + " " + directory);
  }
}

// Where a data path that is not there would be: a DOS path's drive as the door maps it, its
// backslashes as slashes.
std::string NativeGuess() {
  std::string path = Config.DataPath;
  if (path.size() >= 3 && path[1] == ':' && path[2] == '\\') {
    std::optional<std::string> drive =
        TheHost().GetEnv(std::string("VELLORIM_DRIVE_") + UpperCasedAscii(path.substr(0, 1)));
    path = (drive && !drive->empty() ? *drive : "") + "/" + path.substr(3);
    for (char& c : path) c = c == '\\' ? '/' : c;
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The data directory the door reads, and its month files. False when there is none.
bool CheckDataDirectory(Findings& findings) {
  std::string shown = Config.DataPath.empty() ? "the door's directory" : Config.DataPath;
  std::optional<NativeLocation> location = LocateDosPath(Config.LocalFile);
  std::string native = location ? (location->directory.empty() ? "." : location->directory) : NativeGuess();
  if (!location || access(native.c_str(), R_OK | X_OK) != 0) {
    findings.Add("MIRAL=" + shown, "the data directory is missing or cannot be read",
                 "mkdir -p " + native + " && vellorim-data import --recommended --out " + native);
    return false;
  }
  int months = 0;
  for (int month = 1; month <= 12; ++month) months += CountMatchingFiles(DataDirectory::MonthFile(month)) > 0;
  if (months == 0) {
    findings.Add("MIRAL=" + shown, "no month files: every caller sees empty displays",
                 "vellorim-data import --recommended --out " + native);
  }
  return true;
}

// The drop files the door would find in its directory, what they hold, and the line settings
// against the kind of line they name.
void CheckDropFiles(const std::string& door_directory, Findings& findings) {
  bool any = false;
  for (const char* name : {"DOOR.SYS", "CALLINFO.BBS", "DOOR32.SYS", "DORINFO1.DEF"}) {
    if (CountMatchingFiles(name) == 0) continue;
    any = true;
    std::optional<std::string> found = FindDosFile(name);
    std::string path = JoinPath(door_directory, found.value_or(name));
    if (ReadDropFile(found.value_or(name)) == StartupFailureKind::DropFileWrongFormat) {
      findings.Add(path, "the door cannot read it as " + std::string(name), "write it in that layout, or remove it");
      continue;
    }
    bool local = Caller.PortMode == "LOCAL";
    bool serial = !local && (Caller.CommType == 1 || (Caller.CommType < 0 && !Config.UseFossil));
    Findings::Note(path, std::string(name) + ", " +
                             (local    ? "a local call"
                              : serial ? "a serial line"
                                       : "a handed-over line"));
    if (serial && Config.Telnet == true) {
      findings.Add(path, "TELNET=YES on a serial line writes telnet negotiation into the caller's terminal",
                   "TELNET=AUTO");
    }
  }
  if (!any) {
    Findings::Note(door_directory, "no drop file: the board names one on the door's command line");
  }
}

}  // namespace

int CheckSetup(const std::string& door_directory, const std::optional<std::string>& user_name, bool& stop) {
  Findings findings;
  User user = UserNamed(user_name);
  std::string config_path = JoinPath(door_directory, kConfigFileName);
  if (CountMatchingFiles(kConfigFileName) == 0) {
    findings.Add(config_path, "missing, so every call ends with \" Unable to locate configuration file.\"",
                 "cp /usr/local/share/vellorim/MIRALCON.CFG " + door_directory + "/");
    stop = true;
    return findings.Count();
  }
  {
    TextFileReader file = OpenDosTextFile(kConfigFileName);
    std::string_view line;
    for (int number = 1; file.NextLine(line); ++number) {
      CheckConfigLine(config_path + ":" + std::to_string(number), line, findings);
    }
  }
  if (ReadConfig() != ConfigOutcome::Success) {
    stop = true;
    return findings.Count();
  }
  stop = !CheckDataDirectory(findings);
  CheckLog(user, findings);
  CheckDropFiles(door_directory, findings);
  return findings.Count();
}

}  // namespace vellorim::tool
