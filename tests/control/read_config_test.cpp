#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "control/read_config.h"
#include "support/call_harness.h"

namespace vellorim::testing {
namespace {

// One configuration text and the settings it must give. The description also becomes the test's
// name, so it has to stay unique after its blanks and punctuation are replaced.
struct ConfigCase {
  const char* what;
  std::string file;
  // In this table only a MIRAL= path can make the format wrong, and the verdict sticks: C:DATA
  // followed by C:\DATA stores the good path but still reports ConfigWrongFormat.
  ConfigOutcome outcome;
  // Taken from two characters up, with leading blanks dropped and trailing ones kept. A line is
  // read up to 64 KiB including its key, so an overlong name keeps 65536 - 8 = 65528 characters;
  // the rest is dropped and the next line is still read as a key.
  std::string bbs_name;
  // 0 when no key sets it, 1 for CTSCHECK=NO, 2 for CTSCHECK=YES or ON. The first CTSCHECK line
  // wins, unlike BBSNAME=, where the last does. FOSSIL=Y forces 2 whether it stands before or
  // after CTSCHECK=NO.
  int flow_control;
  // Can only be switched on: FOSSIL=NO leaves it as it was, even after an earlier FOSSIL=YES.
  bool use_fossil;
  std::string data_path;
};

// Returns a copy of the settings, so a test can go on comparing them after the harness is gone or
// after another file has been read.
DoorConfig ReadConfigFrom(const std::string& file, ConfigOutcome& outcome) {
  CallHarness call;
  call.Install();
  call.WriteFile("MIRALCON.CFG", file);
  // Config is shared by every test in the program. Without this reset a value left by an earlier
  // row could pass for one read from this file.
  Config = DoorConfig{};
  outcome = ReadConfig();
  return Config;
}

class ReadConfigTable : public ::testing::TestWithParam<ConfigCase> {};

// All fields are compared even when the outcome is ConfigWrongFormat, because what a rejected file
// leaves in Config is pinned too.
TEST_P(ReadConfigTable, AppliesTheKeyRules) {
  const ConfigCase& c = GetParam();
  ConfigOutcome outcome;
  DoorConfig config = ReadConfigFrom(c.file, outcome);
  EXPECT_EQ(outcome, c.outcome);
  EXPECT_EQ(config.BbsName, c.bbs_name);
  EXPECT_EQ(config.FlowControl, c.flow_control);
  EXPECT_EQ(config.UseFossil, c.use_fossil);
  EXPECT_EQ(config.DataPath, c.data_path);
}

constexpr auto kOk = ConfigOutcome::Success;
constexpr auto kWrong = ConfigOutcome::ConfigWrongFormat;

INSTANTIATE_TEST_SUITE_P(
    Files, ReadConfigTable,
    ::testing::Values(
        ConfigCase{"empty file", "", kOk, "", 0, false, ""},
        ConfigCase{"name keeps trailing blanks", "BBSNAME=  The Board  \r\n", kOk, "The Board  ", 0, false, ""},
        ConfigCase{"one-character name ignored", "BBSNAME=X\r\n", kOk, "", 0, false, ""},
        ConfigCase{"two-character name", "BBSNAME=XY\r\n", kOk, "XY", 0, false, ""},
        ConfigCase{"last name wins", "BBSNAME=First\r\nBBSNAME=Second\r\n", kOk, "Second", 0, false, ""},
        ConfigCase{"lower-case name key ignored", "bbsname=Board\r\n", kOk, "", 0, false, ""},
        ConfigCase{"key not in column 1", " BBSNAME=Board\r\nx FOSSIL=YES\r\n", kOk, "", 0, false, ""},
        ConfigCase{"CTSCHECK NO", "CTSCHECK=NO\r\n", kOk, "", 1, false, ""},
        ConfigCase{"CTSCHECK none lower case", "ctscheck=none\r\n", kOk, "", 1, false, ""},
        ConfigCase{"CTSCHECK YES", "CTSCHECK=YES\r\n", kOk, "", 2, false, ""},
        ConfigCase{"CTSCHECK ON", "CTSCHECK=ON\r\n", kOk, "", 2, false, ""},
        ConfigCase{"lone Y too short", "CTSCHECK=Y\r\n", kOk, "", 0, false, ""},
        ConfigCase{"first CTSCHECK wins", "CTSCHECK=NO\r\nCTSCHECK=YES\r\n", kOk, "", 1, false, ""},
        ConfigCase{"FOSSIL after CTSCHECK", "CTSCHECK=NO\r\nFOSSIL=Y\r\n", kOk, "", 2, true, ""},
        ConfigCase{"FOSSIL before CTSCHECK", "FOSSIL=Y\r\nCTSCHECK=NO\r\n", kOk, "", 2, true, ""},
        ConfigCase{"fossil lower case", "fossil=yes\r\n", kOk, "", 2, true, ""},
        ConfigCase{"FOSSIL NO changes nothing", "FOSSIL=NO\r\n", kOk, "", 0, false, ""},
        ConfigCase{"FOSSIL NO cannot switch off", "FOSSIL=YES\r\nFOSSIL=NO\r\n", kOk, "", 2, true, ""},
        ConfigCase{"path gets its backslash", "MIRAL=C:\\DATA\r\n", kOk, "", 0, false, "C:\\DATA\\"},
        ConfigCase{"path with backslash", "MIRAL=  C:\\DATA\\  \r\n", kOk, "", 0, false, "C:\\DATA\\"},
        ConfigCase{"bare root ignored", "MIRAL=C:\\\r\n", kOk, "", 0, false, ""},
        ConfigCase{"root after a blank", "MIRAL= C:\\\r\n", kOk, "", 0, false, "C:\\"},
        ConfigCase{"first character not tested", "MIRAL=9:\\DATA\r\n", kOk, "", 0, false, "9:\\DATA\\"},
        ConfigCase{"lower-case path key ignored", "miral=\\DATA\r\n", kOk, "", 0, false, ""},
        ConfigCase{"no drive", "MIRAL=\\DATA\r\n", kWrong, "", 0, false, "\\DATA\\"},
        ConfigCase{"relative", "MIRAL=DATA\\SUB\r\n", kWrong, "", 0, false, "DATA\\SUB\\"},
        ConfigCase{"drive without backslash", "MIRAL=C:DATA\r\n", kWrong, "", 0, false, "C:DATA\\"},
        ConfigCase{"a bad path is never cleared", "MIRAL=C:DATA\r\nMIRAL=C:\\DATA\r\n", kWrong, "", 0, false,
                   "C:\\DATA\\"},
        ConfigCase{"Linux path", "MIRAL=/srv/bbs/data\r\n", kOk, "", 0, false, "/srv/bbs/data/"},
        ConfigCase{"Linux path with its slash", "MIRAL= /srv/Bbs/Data/ \r\n", kOk, "", 0, false, "/srv/Bbs/Data/"},
        ConfigCase{"Linux root after a blank", "MIRAL=   /\r\n", kOk, "", 0, false, "/"},
        ConfigCase{"relative Linux path", "MIRAL=srv/data\r\n", kWrong, "", 0, false, "srv/data\\"},
        ConfigCase{"blanks only", "MIRAL=    \r\n", kWrong, "", 0, false, "\\"},
        ConfigCase{"tabs stay in the path", "MIRAL=C:\\DATA\t\r\n", kOk, "", 0, false, "C:\\DATA\t\\"},
        ConfigCase{"only CR line ends", "BBSNAME=Board\rCTSCHECK=NO\rMIRAL=C:\\D1\r", kOk, "Board", 1, false,
                   "C:\\D1\\"},
        ConfigCase{"only LF line ends", "BBSNAME=Board\nFOSSIL=Y\n", kOk, "Board", 2, true, ""},
        ConfigCase{"Ctrl-Z ends the file",
                   "BBSNAME=Board\r\n\x1a"
                   "FOSSIL=Y\r\n",
                   kOk, "Board", 0, false, ""},
        ConfigCase{"byte-order mark before the first key",
                   "\xEF\xBB\xBF"
                   "BBSNAME=Board\r\nFOSSIL=Y\r\n",
                   kOk, "Board", 2, true, ""},
        ConfigCase{"byte-order mark on a later line kept",
                   "FOSSIL=Y\r\n\xEF\xBB\xBF"
                   "BBSNAME=Board\r\n",
                   kOk, "", 2, true, ""},
        ConfigCase{"overlong name read to 64 KiB", "BBSNAME=" + std::string(70'000, 'N') + "\r\nFOSSIL=Y\r\n", kOk,
                   std::string(64 * 1024 - 8, 'N'), 2, true, ""},
        ConfigCase{"binary garbage", std::string("\x00\xff\x1b[2J\x80\x01\x02\r\n\xfe", 12), kOk, "", 0, false, ""}),
    [](const ::testing::TestParamInfo<ConfigCase>& info) {
      std::string name;
      for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

// TELNET= in any case at column 1, AUTO (unset), YES or NO in any case with blanks around;
// the last such line wins and any other value is ignored.
TEST(ReadConfig, TelnetTakesAutoYesOrNo) {
  struct Case {
    const char* file;
    // Empty means AUTO, so a later AUTO must clear an earlier choice: YES followed by Auto gives
    // no value, not true.
    std::optional<bool> telnet;
  } cases[] = {
      {"", std::nullopt},
      {"TELNET=YES\r\n", true},
      {"telnet=No\r\n", false},
      {"Telnet=  yes  \r\n", true},
      {"TELNET=NO\r\nTELNET=YES\r\n", true},
      {"TELNET=YES\r\nTELNET=maybe\r\nTELNET=Y\r\nTELNET=\r\n", true},
      {" TELNET=YES\r\nTELNET =YES\r\n", std::nullopt},
      {"TELNET=YES\r\ntelnet= Auto \r\n", std::nullopt},
      {"TELNET=AUTO\r\nTELNET=NO\r\n", false},
  };
  for (const Case& c : cases) {
    ConfigOutcome outcome;
    EXPECT_EQ(ReadConfigFrom(c.file, outcome).Telnet, c.telnet) << c.file;
    // An unknown value such as maybe is passed over without being reported; the file still counts
    // as well formed.
    EXPECT_EQ(outcome, kOk);
  }
}

// CHARSET= in any case at column 1, AUTO, CP437 or UTF-8 in any case with blanks around; the
// last such line wins and any other value is ignored. AUTO (none) is the default.
TEST(ReadConfig, CharsetTakesAutoCp437OrUtf8) {
  struct Case {
    const char* file;
    // Only the exact spellings count. After CHARSET=CP437 the values UTF8, 437, an empty one and
    // UTF-8x all leave Cp437 in place.
    std::optional<Charset> charset;
  } cases[] = {
      {"", std::nullopt},
      {"CHARSET=UTF-8\r\n", Charset::Utf8},
      {"charset=cp437\r\n", Charset::Cp437},
      {"Charset=  utf-8  \r\n", Charset::Utf8},
      {"CHARSET=UTF-8\r\nCHARSET=auto\r\n", std::nullopt},
      {"CHARSET=CP437\r\nCHARSET=UTF8\r\nCHARSET=437\r\nCHARSET=\r\nCHARSET=UTF-8x\r\n", Charset::Cp437},
      {" CHARSET=UTF-8\r\nCHARSET =UTF-8\r\nCHARSET=UTF -8\r\n", std::nullopt},
  };
  for (const Case& c : cases) {
    ConfigOutcome outcome;
    EXPECT_EQ(ReadConfigFrom(c.file, outcome).CallerCharset, c.charset) << c.file;
    EXPECT_EQ(outcome, kOk);
  }
}

// IDLE= in any case at column 1, whole seconds with blanks around; 0 is never. The last such
// line wins and any other value is ignored, so the default of 300 stays.
TEST(ReadConfig, IdleTakesWholeSeconds) {
  struct Case {
    const char* file;
    // The limit has to fit 32 signed bits: 2147483647 is taken, while 2147483648 is ignored and
    // the earlier 10 stays. Signs, fractions, units and inner blanks make a value invalid, so +5
    // is refused as well as -5.
    int32_t seconds;
  } cases[] = {
      {"", 300},
      {"IDLE=60\r\n", 60},
      {"idle= 0 \r\n", 0},
      {"Idle=2147483647\r\n", 2147483647},
      {"IDLE=10\r\nIDLE=20\r\n", 20},
      {"IDLE=10\r\nIDLE=-5\r\nIDLE=+5\r\nIDLE=5s\r\nIDLE=1.5\r\nIDLE=\r\nIDLE=2147483648\r\n", 10},
      {" IDLE=10\r\nIDLE =10\r\nIDLE=1 0\r\n", 300},
  };
  for (const Case& c : cases) {
    ConfigOutcome outcome;
    EXPECT_EQ(ReadConfigFrom(c.file, outcome).IdleSeconds, c.seconds) << c.file;
    EXPECT_EQ(outcome, kOk);
  }
}

// The month prefix ends in its dot, ready for a month's extension such as JUL.
TEST(ReadConfig, DerivesTheEntryFileNamesFromThePath) {
  ConfigOutcome outcome;
  DoorConfig config = ReadConfigFrom("MIRAL=C:\\DATA\r\n", outcome);
  EXPECT_EQ(config.MonthFilePrefix, "C:\\DATA\\MIRAL.");
  EXPECT_EQ(config.BirthdayFile, "C:\\DATA\\MIRAL.BIR");
  EXPECT_EQ(config.LocalFile, "C:\\DATA\\MIRAL.LCL");
  // With no MIRAL= line the names are still derived, from an empty path, and so carry no
  // directory.
  config = ReadConfigFrom("", outcome);
  EXPECT_EQ(config.BirthdayFile, "MIRAL.BIR");
}

// A path that starts with a slash is joined with a slash; on Linux a backslash would be an
// ordinary character of the file name.
TEST(ReadConfig, DerivesTheEntryFileNamesFromALinuxPath) {
  ConfigOutcome outcome;
  DoorConfig config = ReadConfigFrom("MIRAL=/srv/bbs/data\r\n", outcome);
  EXPECT_EQ(config.MonthFilePrefix, "/srv/bbs/data/MIRAL.");
  EXPECT_EQ(config.BirthdayFile, "/srv/bbs/data/MIRAL.BIR");
  EXPECT_EQ(config.LocalFile, "/srv/bbs/data/MIRAL.LCL");
}

// A Linux data directory is used as written; the entry files in it are found in any case.
TEST(ReadConfig, ACallReadsItsEntriesFromALinuxDataPath) {
  for (const char* directory : {"Data", "DATA"}) {
    SCOPED_TRACE(directory);
    CallHarness call;
    call.WriteFile("MIRALCON.CFG", "MIRAL=" + call.root + "/Data\r\n");
    call.WriteFile("DOOR.SYS", DropFileLines({{1, "COM0:"}, {10, "Anna Smith"}}, 52));
    call.WriteFile("Data/miral.jul", "S07041776 Declaration of Independence\r\n");
    // Types 7/4 and Enter to ask for that day's entries, then a bare Enter to leave.
    call.host.keys = {"7", "/", "4", "\r", "\r"};
    // For the second run the configured path differs from the directory on disk only in case. This
    // needs a file system that tells the two apart.
    if (std::string(directory) == "DATA") call.WriteFile("MIRALCON.CFG", "MIRAL=" + call.root + "/DATA\r\n");
    EXPECT_EQ(call.Run(), 0);
    bool found = call.ScreenText().find("In 1776 Declaration of Independence") != std::string::npos;
    // miral.jul is found despite its lower case, but the directory must match exactly. With DATA
    // the call still returns 0 and the entry is merely absent.
    EXPECT_EQ(found, std::string(directory) == "Data");
  }
}

// The key must be in upper case, the last line wins and blanks around the name are dropped. An
// empty name is the same as having no such line.
TEST(ReadConfig, LogFileNamesTheOperatorLog) {
  struct Case {
    const char* file;
    const char* log_file;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"LOGFILE=/var/log/vellorim.log\r\n", "/var/log/vellorim.log"},
      {"LOGFILE=  node.log  \r\n", "node.log"},
      {"LOGFILE=a.log\r\nLOGFILE=b.log\r\n", "b.log"},
      {"logfile=a.log\r\n", ""},
      {"LOGFILE=\r\n", ""},
  };
  for (const Case& c : cases) {
    ConfigOutcome outcome;
    EXPECT_EQ(ReadConfigFrom(c.file, outcome).LogFile, c.log_file) << c.file;
  }
}

TEST(ReadConfig, AWrongPathEndsTheCallWithItsMessage) {
  CallHarness call;
  call.WriteFile("MIRALCON.CFG", "MIRAL=\\DATA\r\n");
  // A drop file is present, so the call cannot be ending for want of one.
  call.WriteFile("DOOR.SYS", DropFileLines({{1, "COM0:"}}, 52));
  EXPECT_EQ(call.Run(), 0);
  EXPECT_EQ(call.ScreenText(), "\n\n Configuration file in wrong format.\n\n\n Returning to main menu.\n");
}

// A configuration that is found but cannot be read ends the call through the failure report.
TEST(ReadConfig, UnreadableConfigurationsEndWithTheirFailureCode) {
  struct Case {
    const char* what;
    bool directory;
    // The code forced on opening the file. It is 0 for the directory, where nothing is forced and
    // 75 must come from trying to open it.
    int failing_code;
    const char* report;
  } cases[] = {
      {"a directory of that name", true, 0, "Error type: 75  has occurred."},
      {"permission denied", false, 70, "Error type: 70  has occurred."},
      {"device error", false, 57, "Error type: 57  has occurred."},
  };
  for (const Case& c : cases) {
    CallHarness call;
    if (c.directory) {
      call.MakeDirectory("MIRALCON.CFG");
    } else {
      call.WriteFile("MIRALCON.CFG", "BBSNAME=Board\r\n");
      // The 1 selects the first file a call opens, which is the configuration; the drop file comes
      // second.
      call.host.faults.Fail(SeamOp::OpenFile, 1, c.failing_code);
    }
    EXPECT_EQ(call.Run(), 0) << c.what;
    EXPECT_EQ(call.ScreenRow(1), c.report) << c.what;
    EXPECT_EQ(call.ScreenRow(3), " Returning to main menu.") << c.what;
    EXPECT_TRUE(call.Sent().empty()) << c.what;
  }
}

}  // namespace
}  // namespace vellorim::testing
