// vellorim-data check of the door's whole set-up: each mistake that would stop a call or
// empty its displays without a word, named with its fix and exit status 1; the installed
// sample set-up passes.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/tool_process.h"

namespace vellorim::tools_test {
namespace {

struct SetupMistake {
  const char* what;
  std::string config;  // after the good lines, DIR standing for the door's directory
  std::vector<std::pair<std::string, std::string>> files;
  std::string finding;  // in the output, DIR standing for the door's directory
};

TEST(CheckSetup, NamesEachMistakeWithItsFix) {
  const std::string good = "MIRAL=DIR/data/\r\nLOGFILE=DIR/door.log\r\n";
  const std::vector<SetupMistake> cases = {
      {"a key in lower case",
       "miral=/srv/data/\r\n",
       {},
       "DIR/MIRALCON.CFG:3: miral= is ignored: the door takes MIRAL= in upper case only; fix: write MIRAL=\n"},
      {"the log's key in lower case",
       "logfile=/var/log/door.log\r\n",
       {},
       "DIR/MIRALCON.CFG:3: logfile= is ignored: the door takes LOGFILE= in upper case only; fix: write LOGFILE=\n"},
      {"an idle time with a unit",
       "IDLE=5m\r\n",
       {},
       "DIR/MIRALCON.CFG:3: IDLE=5m is ignored; fix: give whole seconds, such as IDLE=300 (0: no limit)\n"},
      {"a character set by another name",
       "CHARSET=utf8\r\n",
       {},
       "DIR/MIRALCON.CFG:3: CHARSET=utf8 is ignored; fix: write CHARSET=AUTO, CP437 or UTF-8\n"},
      {"a telnet value it does not know",
       "TELNET=maybe\r\n",
       {},
       "DIR/MIRALCON.CFG:3: TELNET=maybe is ignored; fix: write TELNET=AUTO, YES or NO\n"},
      {"a FOSSIL value taken for its Y",
       "FOSSIL=maybe\r\n",
       {},
       "DIR/MIRALCON.CFG:3: FOSSIL=maybe is taken as YES, for the Y in it; fix: write FOSSIL=YES or NO\n"},
      {"an unknown key",
       "PORT=2323\r\n",
       {},
       "DIR/MIRALCON.CFG:3: unknown key PORT=2323 is ignored; fix: the keys are"},
      {"a key after blanks",
       "  BBSNAME=My Board\r\n",
       {},
       "DIR/MIRALCON.CFG:3: BBSNAME= after blanks is ignored; fix: start the line with BBSNAME=\n"},
      {"a data path the door cannot take",
       "MIRAL=DATA\\\r\n",
       {},
       "DIR/MIRALCON.CFG:3: MIRAL=DATA\\ ends every call with \" Configuration file in wrong format.\"; fix: write a "
       "Linux path starting with / or a DOS path with its drive (C:\\...)\n"},
      {"a data directory that is not there",
       "MIRAL=DIR/nowhere/\r\n",
       {},
       "MIRAL=DIR/nowhere/: the data directory is missing or cannot be read; fix: mkdir -p DIR/nowhere && "
       "vellorim-data import --recommended --out DIR/nowhere\n"},
      {"a data directory without month files",
       "MIRAL=DIR/empty/\r\n",
       {{"empty/MIRAL.LCL", ""}},
       "MIRAL=DIR/empty/: no month files: every caller sees empty displays; fix: vellorim-data import --recommended "
       "--out DIR/empty\n"},
      {"a log directory that is not there",
       "LOGFILE=DIR/log/door.log\r\n",
       {},
       "DIR/log/door.log: the log's directory DIR/log is missing; fix: install -d -o " + e2e::RunningUser() +
           " DIR/log\n"},
      {"telnet forced on a serial line",
       "TELNET=YES\r\n",
       {{"DOOR.SYS", CrLf({"COM1:", "38400"})}},
       "DIR/DOOR.SYS: TELNET=YES on a serial line writes telnet negotiation into the caller's terminal; fix: "
       "TELNET=AUTO\n"},
      {"a drop file in no layout",
       "",
       {{"DOOR32.SYS", "2\r\n"}},
       "DIR/DOOR32.SYS: the door cannot read it as DOOR32.SYS; fix: write it in that layout, or remove it\n"},
  };
  for (const SetupMistake& c : cases) {
    SCOPED_TRACE(c.what);
    TemporaryDirectory dir;
    std::string config = good + c.config;
    e2e::ReplaceAll(config, "DIR", dir.path);
    dir.Write("MIRALCON.CFG", config);
    dir.Write("data/MIRAL.JUL", "S07041776 Declaration of Independence\r\n");
    for (const auto& [name, bytes] : c.files) dir.Write(name, bytes);
    ToolResult result = RunTool({"check", "--door", dir.path}, "/");
    std::string finding = c.finding;
    e2e::ReplaceAll(finding, "DIR", dir.path);
    EXPECT_EQ(result.status, 1) << result.out << result.err;
    EXPECT_NE(result.out.find(finding), std::string::npos) << result.out << result.err;
  }
}

// A DOS data path names the directory its drive stands for, as the door reads it.
TEST(CheckSetup, AMissingDosDataPathIsNamedAsTheDoorFindsIt) {
  TemporaryDirectory dir;
  dir.Write("MIRALCON.CFG", "MIRAL=C:\\BBS\\DATA\\\r\n");
  ToolResult result = RunTool({"check"}, dir.path, {{"VELLORIM_DRIVE_C", dir.path}});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(
      result.out.find("MIRAL=C:\\BBS\\DATA\\: the data directory is missing or cannot be read; fix: mkdir -p " +
                      dir.path + "/BBS/DATA && vellorim-data import --recommended --out " + dir.path + "/BBS/DATA\n"),
      std::string::npos)
      << result.out;
}

TEST(CheckSetup, WithoutAConfigurationItSaysWhereToCopyTheSample) {
  TemporaryDirectory dir;
  ToolResult result = RunTool({"check", "--door", dir.path}, "/");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, dir.path +
                            "/MIRALCON.CFG: missing, so every call ends with \" Unable to locate configuration "
                            "file.\"; fix: cp /usr/local/share/vellorim/MIRALCON.CFG " +
                            dir.path + "/\n");
}

// The first local test call made as root left the log root's 0640; the board's user cannot
// write it.
TEST(CheckSetup, ALogTheDoorsUserCannotWriteIsNamedWithItsOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to check for another user";
  TemporaryDirectory dir;
  dir.Write("MIRALCON.CFG", "MIRAL=" + dir.path + "/data/\r\nLOGFILE=" + dir.path + "/door.log\r\n");
  dir.Write("data/MIRAL.JUL", "S07041776 Declaration of Independence\r\n");
  dir.Write("door.log", "");
  chown((dir.path + "/door.log").c_str(), 0, 0);
  chmod((dir.path + "/door.log").c_str(), 0640);
  ToolResult result = RunTool({"check", "--door", dir.path, "--as", "nobody"}, "/");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find(dir.path +
                            "/door.log: the log is root:root 0640, which nobody cannot write; fix: chown "
                            "nobody " +
                            dir.path + "/door.log\n"),
            std::string::npos)
      << result.out;
  EXPECT_EQ(RunTool({"check", "--door", dir.path, "--as", "root"}, "/").status, 0);
}

// The board's directory as the README's steps make it from the installed samples, with the
// data imported: nothing to fix.
TEST(CheckSetup, TheSampleSetUpPasses) {
  TemporaryDirectory dir;
  std::string config = ReadFile(VELLORIM_SOURCE_DIR "/examples/board/MIRALCON.CFG");
  e2e::ReplaceAll(config, "/var/lib/vellorim/data/", dir.path + "/data/");
  e2e::ReplaceAll(config, "/var/log/vellorim/door.log", dir.path + "/log/door.log");
  dir.Write("MIRALCON.CFG", config);
  dir.Write("local/DOOR.SYS", ReadFile(VELLORIM_SOURCE_DIR "/examples/board/local/DOOR.SYS"));
  dir.Write("guest/DOOR.SYS", ReadFile(VELLORIM_SOURCE_DIR "/examples/board/guest/DOOR.SYS"));
  std::filesystem::create_directories(dir.path + "/log");
  dir.Write("calendar.history", "07/04\tThe Declaration of Independence, 1776\n");
  ASSERT_EQ(RunTool({"import", "--out", dir.path + "/data", "calendar.history"}, dir.path).status, 0);
  ToolResult result = RunTool({"check", "--door", dir.path}, "/");
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_EQ(result.out.find("fix:"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find(dir.path + "/data/MIRAL.JUL: 1 line, no faults\n"), std::string::npos) << result.out;
}

}  // namespace
}  // namespace vellorim::tools_test
