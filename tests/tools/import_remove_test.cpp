// Trying an import before making it, taking a wrong one back, an --out directory made when
// missing, and the tool's help.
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

namespace fs = std::filesystem;

constexpr char kCalendar[] = "01/10\tThe Fellowship sets out\n07/04\tA feast in the Shire\n07/05\tA second feast\n";

// Month files as a board keeps them: line ends of each kind, a byte-order mark, and bytes
// after a Ctrl-Z end mark.
const std::vector<std::pair<std::string, std::string>> kMonthFiles = {
    {"MIRAL.JAN", "\xEF\xBB\xBFS01010000 New year\r\nS01200000 Later in the month\n"},
    {"MIRAL.JUL", "S07040000 Independence\rS07310000 End of July\r\n\x1A" "after the end mark"},
};

class ImportRemove : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("calendar.lotr", kCalendar);
    for (const auto& [name, bytes] : kMonthFiles) dir.Write("data/" + name, bytes);
  }
  std::vector<std::string> DataNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path + "/data")) {
      if (entry.path().filename() != ".vellorim-data.lock") names.push_back(entry.path().filename());  // the tool's own
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  void ExpectMonthFilesAsBefore() const {
    for (const auto& [name, bytes] : kMonthFiles) EXPECT_EQ(ReadFile(dir.path + "/data/" + name), bytes) << name;
    EXPECT_EQ(DataNames(), (std::vector<std::string>{"MIRAL.JAN", "MIRAL.JUL"}));
  }
  TemporaryDirectory dir;
};

TEST_F(ImportRemove, ADryRunListsWhatWouldBeAddedAndChangesNoByte) {
  ToolResult result = RunTool({"import", "--dry-run", "--out", "data", "calendar.lotr"}, dir.path);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("data/MIRAL.JUL: would add: S07040000 A feast in the Shire\n"), std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("(dry run: nothing written)"), std::string::npos) << result.out;
  ExpectMonthFilesAsBefore();
}

// A wrong import (a calendar of fiction) taken back: the month files are byte for byte as
// before it, and one it made is gone.
TEST_F(ImportRemove, RemoveAfterImportGivesTheMonthFilesBackByteForByte) {
  ASSERT_EQ(RunTool({"import", "--out", "data", "calendar.lotr"}, dir.path).status, 0);
  ASSERT_NE(ReadFile(dir.path + "/data/MIRAL.JUL"), kMonthFiles[1].second);
  ToolResult dry = RunTool({"remove", "--dry-run", "--out", "data", "calendar.lotr"}, dir.path);
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_NE(dry.out.find("data/MIRAL.JUL: 2 lines taken back (dry run: nothing written)\n"), std::string::npos)
      << dry.out;
  ToolResult removed = RunTool({"remove", "--out", "data", "calendar.lotr"}, dir.path);
  EXPECT_EQ(removed.status, 0) << removed.err;
  EXPECT_NE(removed.out.find("data/MIRAL.JUL: 2 lines taken back\n"), std::string::npos) << removed.out;
  ExpectMonthFilesAsBefore();
  // Twice changes nothing.
  EXPECT_EQ(RunTool({"remove", "--out", "data", "calendar.lotr"}, dir.path).status, 0);
  ExpectMonthFilesAsBefore();
}

// As root for the board: the data directory is made, owned as the directory above it.
TEST_F(ImportRemove, AMissingOutDirectoryIsMadeWithItsParentsOwner) {
  fs::create_directories(dir.path + "/board");
  uid_t owner = geteuid();
  if (geteuid() == 0) {
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    owner = nobody->pw_uid;
    ASSERT_EQ(chown((dir.path + "/board").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  }
  ToolResult result = RunTool({"import", "--out", "board/data/new", "calendar.lotr"}, dir.path);
  EXPECT_EQ(result.status, 0) << result.err;
  for (const char* made : {"/board/data", "/board/data/new", "/board/data/new/MIRAL.JUL"}) {
    struct stat status {};
    ASSERT_EQ(stat((dir.path + made).c_str(), &status), 0) << made;
    EXPECT_EQ(status.st_uid, owner) << made;
  }
}

TEST(ToolHelp, EveryFormOfHelpPrintsAndExitsZero) {
  TemporaryDirectory dir;
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"help"}}) {
    ToolResult result = RunTool(arguments, dir.path);
    EXPECT_EQ(result.status, 0) << arguments[0];
    EXPECT_TRUE(result.out.starts_with("usage: vellorim-data check [--door DIR] [--as USER] [DIR]\n")) << result.out;
    for (const char* verb : {"show", "import", "remove", "bulletin"}) {
      EXPECT_NE(result.out.find(std::string("vellorim-data ") + verb + " "), std::string::npos) << verb;
    }
  }
  ToolResult version = RunTool({"--version"}, dir.path);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "vellorim-data, Vellorim 1.0 for Linux\n");
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"import", "--help"}, {"import", "--out", "x", "-h"}, {"help", "import"}}) {
    ToolResult result = RunTool(arguments, dir.path);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.out.starts_with("usage: vellorim-data import [--out DIR]")) << result.out;
    EXPECT_FALSE(fs::exists(dir.path + "/x"));
  }
  ToolResult unknown = RunTool({"frobnicate"}, dir.path);
  EXPECT_EQ(unknown.status, 2);
  EXPECT_TRUE(unknown.err.starts_with("vellorim-data: unknown verb frobnicate\nusage: ")) << unknown.err;
}

}  // namespace
}  // namespace vellorim::tools_test
