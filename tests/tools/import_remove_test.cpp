// Trying an import before making it, taking a wrong one back (exactly the lines it added, by
// the record import keeps), an --out directory made when missing, and the tool's help.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/tool_process.h"

namespace vellorim::tools_test {
namespace {

namespace fs = std::filesystem;

constexpr char kCalendar[] = "01/10\tThe Fellowship sets out\n07/04\tA feast in the Shire\n07/05\tA second feast\n";
constexpr char kRecord[] = ".vellorim-data.imports";

// Month files as a board keeps them: line ends of each kind, a byte-order mark, and bytes
// after a Ctrl-Z end mark.
const std::vector<std::pair<std::string, std::string>> kMonthFiles = {
    {"MIRAL.JAN", "\xEF\xBB\xBFS01010000 New year\r\nS01200000 Later in the month\n"},
    {"MIRAL.JUL",
     "S07040000 Independence\rS07310000 End of July\r\n\x1A"
     "after the end mark"},
};

using Files = std::map<std::string, std::string>;

class ImportRemove : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("calendar.lotr", kCalendar);
    for (const auto& [name, bytes] : kMonthFiles) dir.Write("data/" + name, bytes);
  }
  ToolResult Run(const std::string& verb, const std::vector<std::string>& rest) {
    std::vector<std::string> arguments = {verb, "--out", "data"};
    arguments.insert(arguments.end(), rest.begin(), rest.end());
    return RunTool(arguments, dir.path);
  }
  // Every file of the data directory but the lock file, the import record included.
  Files DataFiles() const {
    Files files;
    for (const auto& entry : fs::directory_iterator(dir.path + "/data")) {
      if (entry.path().filename() != ".vellorim-data.lock") files[entry.path().filename()] = ReadFile(entry.path());
    }
    return files;
  }
  void ExpectMonthFilesAsBefore() const { EXPECT_EQ(DataFiles(), Files(kMonthFiles.begin(), kMonthFiles.end())); }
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
// before it, one it made is gone, and so is its record. A dry run first changes no byte.
TEST_F(ImportRemove, RemoveAfterImportGivesTheMonthFilesBackByteForByte) {
  ASSERT_EQ(Run("import", {"calendar.lotr"}).status, 0);
  ASSERT_NE(ReadFile(dir.path + "/data/MIRAL.JUL"), kMonthFiles[1].second);
  const Files imported = DataFiles();
  ASSERT_TRUE(imported.contains(kRecord));
  ToolResult dry = Run("remove", {"--dry-run", "calendar.lotr"});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(dry.out,
            "data/MIRAL.JAN: 1 line taken back (dry run: nothing written)\n"
            "data/MIRAL.JUL: 2 lines taken back (dry run: nothing written)\n");
  EXPECT_EQ(DataFiles(), imported);
  ToolResult removed = Run("remove", {"calendar.lotr"});
  EXPECT_EQ(removed.status, 0) << removed.err;
  EXPECT_EQ(removed.out, "data/MIRAL.JAN: 1 line taken back\ndata/MIRAL.JUL: 2 lines taken back\n" + dir.path +
                             "/calendar.lotr: taken back, and gone from data/.vellorim-data.imports\n");
  ExpectMonthFilesAsBefore();
  // Twice is refused: nothing of it is left to take back.
  EXPECT_EQ(Run("remove", {"calendar.lotr"}).status, 2);
  ExpectMonthFilesAsBefore();
}

// Two calendars that share a day (Halloween is in the holidays of the world and in a
// country's): each import adds its own lines, and taking back either leaves the other whole.
TEST_F(ImportRemove, TakingBackOneOfTwoImportsLeavesTheOtherWhole) {
  dir.Write("calendar.holiday", "10/31\tHalloween\n07/14\tBastille Day\n");
  dir.Write("calendar.usholiday", "10/31\tHalloween\n07/04\tIndependence Day\n");
  ASSERT_EQ(Run("import", {"calendar.holiday"}).status, 0);
  const Files holidays_alone = DataFiles();
  ASSERT_EQ(Run("import", {"calendar.usholiday"}).status, 0);
  ASSERT_EQ(Run("remove", {"calendar.usholiday"}).status, 0);
  EXPECT_EQ(DataFiles(), holidays_alone);

  // The other way round: the shared line stays for the import that is left, and goes with it.
  ASSERT_EQ(Run("import", {"calendar.usholiday"}).status, 0);
  ToolResult removed = Run("remove", {"calendar.holiday"});
  EXPECT_EQ(removed.status, 0) << removed.err;
  EXPECT_NE(removed.out.find("data/MIRAL.OCT: 0 lines taken back, 1 line kept that another import has too\n"),
            std::string::npos)
      << removed.out;
  EXPECT_EQ(ReadFile(dir.path + "/data/MIRAL.OCT"), CrLf({"H10310000 Halloween"}));
  EXPECT_EQ(ReadFile(dir.path + "/data/MIRAL.JUL"),
            "S07040000 Independence\rH07040000 Independence Day\r\nS07310000 End of July\r\n\x1A"
            "after the end mark");
  ASSERT_EQ(Run("remove", {"calendar.usholiday"}).status, 0);
  ExpectMonthFilesAsBefore();

  // Both at once, and both taken back at once.
  ASSERT_EQ(Run("import", {"calendar.holiday", "calendar.usholiday"}).status, 0);
  ASSERT_EQ(Run("remove", {"calendar.usholiday", "calendar.holiday"}).status, 0);
  ExpectMonthFilesAsBefore();
}

// A line that was there before the import, the operator's own, is no import's to take; nor
// is a copy of an imported line that the operator added later. The same import twice adds
// nothing and leaves the record as it was.
TEST_F(ImportRemove, TheOperatorsOwnLinesStay) {
  const std::string july = "S07040000 A feast in the Shire\nS07310000 End of July\n";
  dir.Write("data/MIRAL.JUL", july);
  ASSERT_EQ(Run("import", {"calendar.lotr"}).status, 0);
  const Files imported = DataFiles();
  ToolResult again = Run("import", {"calendar.lotr"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(DataFiles(), imported);
  const std::string copied = "S01100000 The Fellowship sets out\r\n";
  dir.Write("data/MIRAL.JAN", ReadFile(dir.path + "/data/MIRAL.JAN") + copied);
  // Named another way, the source is the same.
  ToolResult removed = Run("remove", {dir.path + "/./calendar.lotr"});
  EXPECT_EQ(removed.status, 0) << removed.err;
  EXPECT_NE(removed.out.find("data/MIRAL.JUL: 1 line taken back\n"), std::string::npos) << removed.out;
  EXPECT_EQ(ReadFile(dir.path + "/data/MIRAL.JUL"), july);
  EXPECT_EQ(ReadFile(dir.path + "/data/MIRAL.JAN"), kMonthFiles[0].second + copied);
}

// Remove takes back only what the record holds: a source never imported is refused, as is a
// command that names one among imported ones, and nothing changes.
TEST_F(ImportRemove, ASourceNeverImportedIsRefusedAndNothingChanges) {
  dir.Write("calendar.music", "07/04\tA concert\n");
  ToolResult none = Run("remove", {"calendar.lotr"});
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.err, "vellorim-data: no import of " + dir.path +
                          "/calendar.lotr is recorded in data/.vellorim-data.imports, so nothing is taken back; remove "
                          "takes back only the lines that import recorded there, and a line put in otherwise is taken "
                          "out by hand\n");
  ExpectMonthFilesAsBefore();
  ASSERT_EQ(Run("import", {"calendar.lotr"}).status, 0);
  const Files imported = DataFiles();
  for (const std::vector<std::string>& sources :
       std::vector<std::vector<std::string>>{{"calendar.music"}, {"calendar.lotr", "calendar.music"}}) {
    ToolResult refused = Run("remove", sources);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "vellorim-data: no import of " + dir.path +
                               "/calendar.music is recorded in data/.vellorim-data.imports, so nothing is taken back; "
                               "name a source as it was imported: " +
                               dir.path + "/calendar.lotr\n");
    EXPECT_EQ(DataFiles(), imported);
  }
}

// The record is the tool's: check passes it over, and one that is no regular file or holds
// what the tool never writes stops import and remove before anything is written.
TEST_F(ImportRemove, ARecordTheToolDidNotWriteStopsItBeforeAnythingIsWritten) {
  ASSERT_EQ(Run("import", {"calendar.lotr"}).status, 0);
  ToolResult checked = RunTool({"check", "data"}, dir.path);
  EXPECT_EQ(checked.out.find("imports"), std::string::npos) << checked.out;
  const std::string record = dir.path + "/data/" + kRecord;
  fs::remove(dir.path + "/data/MIRAL.JAN");  // so that the import would write
  dir.Write("data/" + std::string(kRecord), ReadFile(record) + "not a line of the record\n");
  const Files broken = DataFiles();
  for (const char* verb : {"import", "remove"}) {
    ToolResult result = Run(verb, {"calendar.lotr"});
    EXPECT_EQ(result.status, 2) << verb;
    EXPECT_EQ(result.err,
              "vellorim-data: data/.vellorim-data.imports:5: not a line that vellorim-data writes (put back the file "
              "as it wrote it, or move it away, and with it the record of every import in this directory)\n")
        << verb;
    EXPECT_EQ(DataFiles(), broken) << verb;
  }
  fs::remove(record);
  ASSERT_EQ(mkfifo(record.c_str(), 0600), 0);
  ToolResult fifo = Run("remove", {"calendar.lotr"});
  EXPECT_EQ(fifo.status, 2);
  EXPECT_EQ(fifo.err, "vellorim-data: cannot write data/.vellorim-data.imports: not a regular file\n");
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
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"help"}}) {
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
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"import", "--help"}, {"import", "--out", "x", "-h"}, {"help", "import"}}) {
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
