// vellorim-data check: the lines the door can never show, file by file, and the exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tools/tool_process.h"

namespace vellorim::tools_test {
namespace {

// GoogleTest builds a new fixture for each test, so files written in one test are not there for
// the next.
class Check : public ::testing::Test {
 protected:
  // Takes the arguments by value so the subcommand can be put in front without changing the
  // caller's list; an empty list runs plain check, which falls back on MIRALCON.CFG in the working
  // directory.
  ToolResult Run(std::vector<std::string> arguments, const Environment& env = {}) {
    arguments.insert(arguments.begin(), "check");
    return RunTool(arguments, dir.path, env);
  }
  TemporaryDirectory dir;
};

TEST_F(Check, ListsEachFaultWithItsFileLineAndReasonThenSummarisesEveryFile) {
  dir.Write("data/MIRAL.JUL",
            CrLf({"S07041776 Declaration of Independence", "b07041900 A lower-case letter in column 1",
                  "S08011900 An August line in the July file", "S07321900 The thirty-second of July",
                  "S07041900xA bad day flag", "S0704190", "R07200710 A range that ends before it starts",
                  "S07051900 Tiny", "S07061900CContinues the line before, which is not there on 07/06",
                  "S07071900 Weekday-free entry", "S07071900CAnd its continuation"}));
  dir.Write("data/MIRAL.LCL", CrLf({"S07041900CA continuation first in its file", "S13011900 Month thirteen",
                                    "S12251900 Any month may stand in the local file"}));
  dir.Write("data/MIRAL.BIR", CrLf({"B0704     Anna Smith", "X0704     Bob Jones", "B0230     Carl Day"}));
  dir.Write("data/miral.aug", CrLf({"H08010000 A clean file of its own"}));
  ToolResult result = Run({"data"});
  EXPECT_EQ(result.out,
            "data/MIRAL.BIR:2: birthday line without \"B\" in column 1\n"
            "data/MIRAL.BIR:3: day \"30\" is outside month 02\n"
            "data/MIRAL.LCL:1: continuation with nothing before it\n"
            "data/MIRAL.LCL:2: month \"13\" in columns 2-3 is none of 01 to 12\n"
            "data/MIRAL.JUL:2: letter \"b\" in column 1 is none of B, D, H, I, R, S\n"
            "data/MIRAL.JUL:3: month 08 belongs in MIRAL.AUG\n"
            "data/MIRAL.JUL:4: day \"32\" is outside month 07\n"
            "data/MIRAL.JUL:5: day flag \"x\" in column 10 is none of blank, 1 to 7, C\n"
            "data/MIRAL.JUL:6: shorter than 10 characters\n"
            "data/MIRAL.JUL:7: reminder range ends 0710 before it starts 0720: shown on 07/20 only\n"
            "data/MIRAL.JUL:8: entry shorter than 15 characters is never shown\n"
            "data/MIRAL.JUL:9: continuation with nothing before it on 07/06 when line 8 does not apply\n"
            "data/MIRAL.BIR: 3 lines, 2 with faults\n"
            "data/MIRAL.LCL: 3 lines, 2 with faults\n"
            "data/MIRAL.JAN: not present\n"
            "data/MIRAL.FEB: not present\n"
            "data/MIRAL.MAR: not present\n"
            "data/MIRAL.APR: not present\n"
            "data/MIRAL.MAY: not present\n"
            "data/MIRAL.JUN: not present\n"
            "data/MIRAL.JUL: 11 lines, 8 with faults\n"
            "data/miral.aug: 1 line, no faults\n"
            "data/MIRAL.SEP: not present\n"
            "data/MIRAL.OCT: not present\n"
            "data/MIRAL.NOV: not present\n"
            "data/MIRAL.DEC: not present\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 1);
}

// Without a directory the data directory is the one MIRALCON.CFG names, found as the door
// finds it: the drive letter mapped, every name matched without regard to case.
TEST_F(Check, FindsTheConfiguredDataDirectoryAsTheDoorDoes) {
  dir.Write("MIRALCON.CFG", CrLf({"BBSNAME=Test Board", "MIRAL=C:\\BBS\\DATA\\"}));
  dir.Write("bbs/Data/miral.jul", CrLf({"S07041776 Declaration of Independence"}));
  dir.Write("bbs/Data/Miral.Lcl", CrLf({"R07200701 A range that ends before it starts"}));
  ToolResult result = Run({}, {{"VELLORIM_DRIVE_C", dir.path}});
  std::string data = dir.path + "/bbs/Data/";
  EXPECT_NE(
      result.out.find(data + "Miral.Lcl:1: reminder range ends 0701 before it starts 0720: shown on 07/20 only\n" +
                      data + "MIRAL.BIR: not present\n"),
      std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find(data + "miral.jul: 1 line, no faults\n"), std::string::npos) << result.out;
  EXPECT_EQ(result.status, 1);

  dir.Write("bbs/Data/Miral.Lcl", CrLf({"R07010731 The whole of July"}));
  EXPECT_EQ(Run({}, {{"VELLORIM_DRIVE_C", dir.path}}).status, 0);
}

TEST_F(Check, AnUnreadableDirectoryOrAUsageErrorExitsWithTwoAndSaysWhy) {
  struct Case {
    std::vector<std::string> arguments;
    std::string config;
    std::string message;
  };
  const Case cases[] = {
      {{"nowhere"}, "", "vellorim-data: cannot read the directory nowhere: No such file or directory\n"},
      {{},
       "",
       "vellorim-data: no MIRALCON.CFG in the current directory: run the tool in the door's directory, or name the "
       "data directory after the verb\n"},
      {{"one", "two"}, "", "vellorim-data: check takes one directory at most\n"},
  };
  for (const Case& c : cases) {
    TemporaryDirectory door;
    if (!c.config.empty()) door.Write("MIRALCON.CFG", c.config);
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.begin(), "check");
    ToolResult result = RunTool(arguments, door.path, {{"VELLORIM_DRIVE_C", door.path}});
    EXPECT_EQ(result.status, 2) << c.message;
    EXPECT_TRUE(result.err.starts_with(c.message)) << result.err;
    EXPECT_EQ(result.out, "");
  }
}

// Names the board's users chose reach every caller as they stand: check names each one that
// holds a control character or an escape sequence, in either character set.
TEST_F(Check, NamesBirthdayLinesWhoseNamesHoldControlCharacters) {
  dir.Write("data/MIRAL.BIR", CrLf({"B0704     Anna Smith", "B0704     Eve\x1B[2JSmith", "B0705     Bell\x07",
                                    "B0706     G\xC3\xB6"
                                    "del \xC2\x9B"
                                    "2J",
                                    "B0707     G\x94"
                                    "del \x9B"
                                    "2J",
                                    "B0708     Del\x7F"}));
  ToolResult result = Run({"data"});
  EXPECT_EQ(result.status, 1);
  const std::string reason = ", which reaches every caller's terminal as it stands\n";
  EXPECT_EQ(result.out.substr(0, result.out.find("data/MIRAL.BIR: ")),
            "data/MIRAL.BIR:2: name holds the control character \\x1B" + reason +
                "data/MIRAL.BIR:3: name holds the control character \\x07" + reason +
                "data/MIRAL.BIR:4: name holds the control character \\xC2\\x9B" + reason +
                "data/MIRAL.BIR:6: name holds the control character \\x7F" + reason);
  EXPECT_NE(result.out.find("data/MIRAL.BIR: 6 lines, 4 with faults\n"), std::string::npos) << result.out;
}

// An entry file that is no regular file is refused at once by every verb that reads the entry
// files, never waited for: here a FIFO whose writer stays silent.
TEST_F(Check, EveryVerbRefusesAnEntryFileThatIsNoRegularFile) {
  dir.Write("data/MIRAL.BIR", CrLf({"B0704     Anna Smith"}));
  const std::string fifo = dir.path + "/data/MIRAL.JUL";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int silent_writer = open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(silent_writer, 0);
  const std::vector<std::vector<std::string>> verbs = {
      {"check", "data"}, {"show", "7/4", "data"}, {"bulletin", "--date", "7/4", "--out", "bulletin.txt", "data"}};
  for (const std::vector<std::string>& verb : verbs) {
    SCOPED_TRACE(verb[0]);
    ToolResult result = RunTool(verb, dir.path);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "vellorim-data: cannot read data/MIRAL.JUL: not a regular file (error 75)\n");
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path + "/bulletin.txt"));
  close(silent_writer);
}

}  // namespace
}  // namespace vellorim::tools_test
