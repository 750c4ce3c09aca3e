// The two ways onto a board's machine, the Debian package and make install, both built from a
// copy of the source tree without the tests: they install the same files, stripped; lintian
// finds no error; the units name the installed programs, pass systemd's checks and keep the
// door in its room; and the staged door serves a telnet caller as its unit starts it. The
// manual pages format without a warning.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "e2e/door_process.h"

namespace vellorim::e2e {
namespace {

namespace fs = std::filesystem;

// Below the root, apart from the directories; the package ships a lintian override besides.
const std::vector<std::string> kInstalledFiles = {
    "etc/logrotate.d/vellorim",
    "lib/systemd/system/vellorim-bulletin.service",
    "lib/systemd/system/vellorim-bulletin.timer",
    "lib/systemd/system/vellorim.socket",
    "lib/systemd/system/vellorim@.service",
    "usr/bin/vellorim",
    "usr/bin/vellorim-data",
    "usr/lib/sysusers.d/vellorim.conf",
    "usr/lib/tmpfiles.d/vellorim.conf",
    "usr/share/doc/vellorim/README.md.gz",
    "usr/share/doc/vellorim/changelog.gz",
    "usr/share/doc/vellorim/copyright",
    "usr/share/man/man1/vellorim-data.1.gz",
    "usr/share/man/man5/MIRALCON.CFG.5.gz",
    "usr/share/man/man8/vellorim.8.gz",
    "usr/share/vellorim/MIRALCON.CFG",
    "usr/share/vellorim/guest/DOOR.SYS",
    "usr/share/vellorim/local/DOOR.SYS",
};
const char kLintianOverride[] = "usr/share/lintian/overrides/vellorim";

struct Outcome {
  int status = -1;     // the exit code, -1 when there is none
  std::string output;  // standard output and error
};

// Runs a shell command and takes what it writes to standard output and error.
Outcome RunShell(const std::string& command) {
  Outcome outcome;
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return outcome;
  char block[4096];
  for (size_t got; (got = std::fread(block, 1, sizeof block, pipe)) > 0;) outcome.output.append(block, got);
  int status = pclose(pipe);
  if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  return outcome;
}

bool Installed(const std::string& program) { return RunShell("command -v " + program).status == 0; }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

std::vector<std::string> FilesBelow(const std::string& root) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), root).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> PackageFiles(const std::string& package) {
  std::vector<std::string> files;
  for (std::string line : Lines(RunShell("dpkg-deb --fsys-tarfile '" + package + "' | tar -t").output)) {
    if (line.starts_with("./")) line.erase(0, 2);
    if (!line.empty() && !line.ends_with("/")) files.push_back(line);
  }
  std::sort(files.begin(), files.end());
  return files;
}

// A binary without its symbol table and debug information.
bool Stripped(const std::string& binary) {
  Outcome sections = RunShell("readelf -S --wide '" + binary + "'");
  return sections.status == 0 && sections.output.find(".symtab") == std::string::npos &&
         sections.output.find(".debug_") == std::string::npos;
}

// The value of a unit's "KEY=" line.
std::string UnitValue(const std::string& unit, const std::string& key) {
  std::smatch match;
  if (!std::regex_search(unit, match, std::regex("(^|\n)" + key + "=([^\n]*)"))) return "";
  return match[2];
}

void ReplaceLine(std::string& text, const std::string& key, const std::string& value) {
  text = std::regex_replace(text, std::regex("(^|\n)" + key + "=[^\r\n]*"), "$1" + key + "=" + value);
}

// The unit with each program it names under /usr/bin taken from the stage instead.
std::string WithStagedPrograms(const std::string& unit, const std::string& stage) {
  return std::regex_replace(unit, std::regex("/usr/bin/"), stage + "/usr/bin/");
}

// The shell command of the service's ExecStart= as systemd runs it: "$$" is "$", "%%" is "%".
std::string ServiceShellCommand(const std::string& exec_start) {
  size_t start = exec_start.find("/bin/sh -c '");
  if (start == std::string::npos) return "";
  start = exec_start.find('\'', start) + 1;
  std::string command = exec_start.substr(start, exec_start.find('\'', start) - start);
  for (const char* escaped : {"$$", "%%"}) {
    for (size_t at = command.find(escaped); at != std::string::npos; at = command.find(escaped, at + 1)) {
      command.erase(at, 1);
    }
  }
  return command;
}

// The service's own command, for the fifth connection since the socket started, with the
// staged door in place of the installed one, in a board directory made from the samples.
void ExpectTheServiceServesATelnetCaller(const std::string& stage, const std::string& staged_service) {
  DoorDirectory board;
  std::string config = FileText(stage + "/usr/share/vellorim/MIRALCON.CFG");
  ReplaceLine(config, "LOGFILE", "door.log");
  ReplaceLine(config, "MIRAL", board.path + "/data/");
  board.Write("MIRALCON.CFG", config);
  board.Write("guest/DOOR.SYS", FileText(stage + "/usr/share/vellorim/guest/DOOR.SYS"));
  board.Write("data/MIRAL.JUL", "S07041776 Declaration of Independence\r\n");
  std::string command = ServiceShellCommand(UnitValue(staged_service, "ExecStart"));
  SocketLine line(SocketLine::Family::Tcp);
  Launch launch{.directory = board.path,
                .env = {{"WCPORTID", "1"}, {"WCIRQID", "0"}},
                .stdin_fd = line.door,
                .stdout_fd = line.door};
  launch.program = "/bin/sh";
  launch.arguments = {"-c", command, "vellorim", "4-127.0.0.1:2323-127.0.0.1:40000"};
  Door started(launch);
  ASSERT_TRUE(line.ReadUntil(" Enter date in the form MM/DD or press [enter] to quit: "));
  EXPECT_NE(line.received.find(" Welcome, Guest, to Vellorim"), std::string::npos) << line.received;
  size_t mark = line.received.size();
  line.Send(std::string("7/4\r\0", 5));
  ASSERT_TRUE(line.ReadUntil("Declaration of Independence", milliseconds(3000), mark));
  line.Send(std::string("\r\0", 2));
  EXPECT_EQ(started.ExitWithin(milliseconds(4000)), 0);
  std::string log = FileText(board.path + "/door.log");
  EXPECT_NE(log.find(" Vellorim node 5: Call of Guest Caller started (DOOR.SYS, CP437) from 127.0.0.1:"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(" Vellorim node 5: Call of Guest Caller ended: caller left.\n"), std::string::npos) << log;
}

// systemd's own checks of the staged units, each program they name found in the stage.
void ExpectSystemdTakesTheUnits(const std::string& stage) {
  DoorDirectory units;
  const std::string unit_dir = stage + "/lib/systemd/system";
  std::string names;
  for (const std::string& name : FilesBelow(unit_dir)) {
    units.Write(name, WithStagedPrograms(FileText(unit_dir + "/" + name), stage));
    names += " '" + units.path + "/" + name + "'";
  }
  Outcome verified = RunShell("systemd-analyze verify --man=no" + names);
  EXPECT_EQ(verified.status, 0) << verified.output;
  EXPECT_EQ(verified.output, "");
  for (const char* service : {"vellorim@.service", "vellorim-bulletin.service"}) {
    Outcome security =
        RunShell("systemd-analyze security --offline=true --no-pager '" + units.path + "/" + service + "'");
    std::smatch score;
    ASSERT_TRUE(std::regex_search(security.output, score, std::regex("Overall exposure level for [^:]+: ([0-9.]+)")))
        << security.output;
    EXPECT_LT(std::stod(score[1]), 4.0) << service << "\n" << security.output;
  }
}

// The board's user and directories made from the installed files as the README makes them,
// below a root of their own.
void ExpectTheBoardsUserAndDirectoriesToBeMade(const std::string& tree) {
  DoorDirectory root;
  Outcome install = RunShell("make --no-print-directory -C '" + tree + "' install PREFIX=/usr DESTDIR='" + root.path +
                             "' RELEASE_DIR=build-package");
  ASSERT_EQ(install.status, 0) << install.output;
  Outcome made = RunShell("systemd-sysusers --root='" + root.path + "' vellorim.conf && systemd-tmpfiles --root='" +
                          root.path + "' --create vellorim.conf");
  ASSERT_EQ(made.status, 0) << made.output;
  std::smatch user;
  std::string passwd = FileText(root.path + "/etc/passwd");
  ASSERT_TRUE(std::regex_search(
      passwd, user, std::regex("(^|\n)bbs:x:([0-9]+):([0-9]+):[^:]*:/var/lib/vellorim:/usr/sbin/nologin\n")))
      << passwd;
  for (const auto& [directory, mode] :
       {std::pair{"/var/lib/vellorim", 0755u}, {"/var/lib/vellorim/data", 0755u}, {"/var/log/vellorim", 0750u}}) {
    struct stat status {};
    ASSERT_EQ(stat((root.path + directory).c_str(), &status), 0) << directory;
    EXPECT_EQ(status.st_uid, std::stoul(user[2])) << directory;
    EXPECT_EQ(status.st_gid, std::stoul(user[3])) << directory;
    EXPECT_EQ(status.st_mode & 07777, mode) << directory;
  }
}

TEST(Package, TheDebianPackageAndMakeInstallPutTheSameFilesInPlaceBuiltWithoutTheTests) {
  // make deb installs the Debian tools it lacks when it runs as root; make test the others.
  for (const char* tool : {"dpkg-buildpackage", "dh", "lintian"}) {
    if (!Installed(tool) && getuid() != 0) GTEST_SKIP() << tool << " is not installed: make deb installs it as root";
  }
  for (const char* tool : {"systemd-analyze", "readelf"}) {
    if (!Installed(tool)) GTEST_SKIP() << tool << " is not installed: make test installs it as root";
  }
  DoorDirectory work;
  // make deb runs lintian and fails on any error it reports.
  Outcome deb = RunShell("make --no-print-directory -C '" VELLORIM_SOURCE_DIR "' deb DEB_DIR='" + work.path +
                         "/out' DEB_BUILD_DIR='" + work.path + "/build'");
  ASSERT_EQ(deb.status, 0) << deb.output;
  std::vector<std::string> packages = FilesBelow(work.path + "/out");
  ASSERT_EQ(packages.size(), 1u);
  std::smatch name;
  ASSERT_TRUE(std::regex_match(packages[0], name, std::regex("vellorim_([0-9.]+)_[a-z0-9]+\\.deb"))) << packages[0];
  const std::string version = name[1];
  const std::string package = work.path + "/out/" + packages[0];
  std::vector<std::string> expected = kInstalledFiles;
  expected.push_back(kLintianOverride);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(PackageFiles(package), expected);

  // The package's build, without the tests, serves make install in the same copy.
  const std::string tree = work.path + "/build/vellorim-" + version;
  EXPECT_FALSE(fs::exists(tree + "/build-package/vellorim_tests"));
  const std::string stage = work.path + "/stage";
  Outcome install = RunShell("make --no-print-directory -C '" + tree + "' install PREFIX=/usr DESTDIR='" + stage +
                             "' RELEASE_DIR=build-package");
  ASSERT_EQ(install.status, 0) << install.output;
  EXPECT_EQ(FilesBelow(stage), kInstalledFiles);

  Outcome unpacked = RunShell("dpkg-deb -x '" + package + "' '" + work.path + "/unpacked'");
  ASSERT_EQ(unpacked.status, 0) << unpacked.output;
  for (const std::string& root : {stage, work.path + "/unpacked"}) {
    for (const char* program : {"/usr/bin/vellorim", "/usr/bin/vellorim-data"}) {
      EXPECT_TRUE(Stripped(root + program)) << root << program;
    }
  }
  EXPECT_EQ(RunShell("'" + stage + "/usr/bin/vellorim' --version").output, "Vellorim " + version + " for Linux\n");

  const std::string units = stage + "/lib/systemd/system/";
  EXPECT_EQ(UnitValue(FileText(units + "vellorim-bulletin.service"), "ExecStart").find("/usr/bin/vellorim-data "), 0u);
  std::string door_service = FileText(units + "vellorim@.service");
  EXPECT_NE(UnitValue(door_service, "ExecStart").find("; exec /usr/bin/vellorim guest/DOOR.SYS "), std::string::npos);
  EXPECT_EQ(door_service.find("/usr/local"), std::string::npos);
  EXPECT_NE(FileText(units + "vellorim.socket").find("\nMaxConnectionsPerSource="), std::string::npos);
  EXPECT_EQ(UnitValue(door_service, "LogsDirectory"), "vellorim");
  ExpectSystemdTakesTheUnits(stage);
  // Only root may give the directories to the board's user.
  if (getuid() == 0) ExpectTheBoardsUserAndDirectoriesToBeMade(tree);
  ExpectTheServiceServesATelnetCaller(stage, WithStagedPrograms(door_service, stage));

  Outcome uninstall = RunShell("make --no-print-directory -C '" + tree + "' uninstall PREFIX=/usr DESTDIR='" + stage +
                               "' RELEASE_DIR=build-package");
  ASSERT_EQ(uninstall.status, 0) << uninstall.output;
  EXPECT_EQ(FilesBelow(stage), std::vector<std::string>{});
}

// The pages the build made from their sources, as man formats them for a terminal.
TEST(ManualPages, FormatWithoutAWarningAndCoverEveryVerbAndKey) {
  if (!Installed("man")) GTEST_SKIP() << "man is not installed: make test installs it as root";
  const std::string pages = fs::path(DoorBinary()).parent_path().string() + "/dist/man/";
  for (const char* page : {"vellorim.8", "vellorim-data.1", "MIRALCON.CFG.5"}) {
    Outcome formatted = RunShell("(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=all -E UTF-8 -l -Tutf8 -Z '" + pages +
                                 page + "' >/dev/null)");
    EXPECT_EQ(formatted.status, 0) << page;
    EXPECT_EQ(formatted.output, "") << page;
  }
  std::string tool = FileText(pages + "vellorim-data.1");
  for (const char* verb : {"CHECK", "SHOW", "IMPORT", "BULLETIN"}) {
    EXPECT_NE(tool.find(std::string("\n.SH ") + verb + "\n"), std::string::npos) << verb;
  }
  std::string config = FileText(pages + "MIRALCON.CFG.5");
  for (const char* key : {"BBSNAME", "CTSCHECK", "FOSSIL", "MIRAL", "LOGFILE", "IDLE", "CHARSET", "TELNET"}) {
    EXPECT_NE(config.find(std::string("\n\\fB") + key + "=\\fR\\fI"), std::string::npos) << key;
  }
}

}  // namespace
}  // namespace vellorim::e2e
