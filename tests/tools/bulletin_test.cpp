// vellorim-data bulletin: the day's display as a file for the board to show at logon, the
// same bytes show gives, replaced whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tools/tool_process.h"

namespace vellorim::tools_test {
namespace {

namespace fs = std::filesystem;

constexpr char kFakeTime[] = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

class Bulletin : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("MIRALCON.CFG", CrLf({"BBSNAME=Test Board"}));
    // A name a board user chose, holding a screen clear: shown, never sent as a control.
    dir.Write("MIRAL.BIR", CrLf({"B0704     Eve\x1B[2J\x07Smith"}));
    dir.Write("MIRAL.JUL", CrLf({"B07041872 Calvin Coolidge", "S07041900 M\x81nchen celebrates",
                                 "S07042000 \xC5\x81\xC3\xB3"
                                 "d\xC5\xBA and \xE0\xB8\x81 in UTF-8"}));
    dir.Write("MIRAL.LCL", "");
  }
  TemporaryDirectory dir;
};

// For each character set, with colour and without, the file holds what show prints.
TEST_F(Bulletin, HoldsTheBytesShowGivesForTheSameDateAndCharset) {
  for (std::string charset : {"cp437", "utf-8"}) {
    for (bool ansi : {false, true}) {
      std::vector<std::string> options = {"--charset", charset};
      if (ansi) options.push_back("--ansi");
      std::vector<std::string> show = {"show", "7/4"}, bulletin = {"bulletin", "--date", "07/04", "--out", "b.txt"};
      show.insert(show.end(), options.begin(), options.end());
      bulletin.insert(bulletin.end(), options.begin(), options.end());
      ToolResult shown = RunTool(show, dir.path);
      ASSERT_EQ(shown.status, 0) << shown.err;
      ToolResult written = RunTool(bulletin, dir.path);
      ASSERT_EQ(written.status, 0) << written.err;
      EXPECT_EQ(written.out, "");
      EXPECT_EQ(ReadFile(dir.path + "/b.txt"), shown.out) << charset << ansi;
      EXPECT_NE(shown.out.find("In 1872 Calvin Coolidge\r\n"), std::string::npos) << shown.out;
      EXPECT_EQ(shown.out.find("\x1B[2J"), std::string::npos) << charset;
      EXPECT_EQ(shown.out.find('\x07'), std::string::npos) << charset;
      EXPECT_EQ(shown.out.find("\x1B[") != std::string::npos, ansi) << charset;
    }
  }
  EXPECT_NE(ReadFile(dir.path + "/b.txt").find("Eve\xE2\x86\x90[2J\xE2\x80\xA2Smith"), std::string::npos);
  ToolResult cp437 = RunTool({"show", "7/4", "--charset", "cp437"}, dir.path);
  EXPECT_NE(cp437.out.find("Eve?[2J?Smith"), std::string::npos) << cp437.out;
}

// Without --date, today's date of the system clock, and its year.
TEST_F(Bulletin, IsForTodayUnlessADateIsGiven) {
  Environment july_4th = {{"LD_PRELOAD", kFakeTime}, {"FAKETIME", "@2024-07-04 06:00:00"}};
  ASSERT_EQ(RunTool({"bulletin", "--out", "today.txt"}, dir.path, july_4th).status, 0);
  ASSERT_EQ(RunTool({"bulletin", "--date", "today", "--out", "also.txt"}, dir.path, july_4th).status, 0);
  ToolResult shown = RunTool({"show", "7/4", "--year", "2024", "--charset", "cp437"}, dir.path);
  EXPECT_EQ(ReadFile(dir.path + "/today.txt"), shown.out);
  EXPECT_EQ(ReadFile(dir.path + "/also.txt"), shown.out);
}

// The file is replaced whole: an existing one keeps its mode, a link is followed, and no
// temporary file stays behind. A date the prompt rejects writes nothing.
TEST_F(Bulletin, ReplacesTheFileWholeAndWritesNothingForARejectedDate) {
  dir.Write("shown/bulletin.txt", "yesterday's");
  ASSERT_EQ(chmod((dir.path + "/shown/bulletin.txt").c_str(), 0640), 0);
  ASSERT_EQ(symlink("shown/bulletin.txt", (dir.path + "/logon.txt").c_str()), 0);
  ASSERT_EQ(RunTool({"bulletin", "--date", "7/4", "--out", "logon.txt"}, dir.path).status, 0);
  EXPECT_TRUE(fs::is_symlink(dir.path + "/logon.txt"));
  EXPECT_NE(ReadFile(dir.path + "/shown/bulletin.txt").find("Calvin Coolidge"), std::string::npos);
  EXPECT_EQ(fs::status(dir.path + "/shown/bulletin.txt").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path + "/shown"), fs::directory_iterator()), 1);

  ToolResult rejected = RunTool({"bulletin", "--date", "2/30", "--out", "new.txt"}, dir.path);
  EXPECT_EQ(rejected.status, 2);
  EXPECT_EQ(rejected.err, " 2/30 << NOT A VALID DATE!\n");
  EXPECT_FALSE(fs::exists(dir.path + "/new.txt"));
  EXPECT_EQ(RunTool({"bulletin", "--date", "7/4"}, dir.path).status, 2);
  EXPECT_EQ(RunTool({"bulletin", "--out"}, dir.path).status, 2);
  EXPECT_EQ(RunTool({"bulletin", "--out", "nowhere/b.txt"}, dir.path).status, 2);
}

}  // namespace
}  // namespace vellorim::tools_test
