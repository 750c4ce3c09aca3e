// vellorim-data import: calendar files in the BSD format become month files, merged into
// what the data directory holds, each written whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "support/call_harness.h"
#include "tools/tool_process.h"

namespace vellorim::tools_test {
namespace {

// Every date form, continuation lines, trailing years, what the format cannot hold, and the
// lines that are no entries at all.
constexpr char kHistory[] =
    "/*\n * History\n */\n"
    "#ifndef _calendar_history_\n#define _calendar_history_\n#include <calendar.birthday>\n"
    "LANG=UTF-8\n\n"
    "01/01\tPaul Revere born in Boston, 1735\n"
    "Jan 15\t\xC5\x81\xC3\xB3\x64\xC5\xBA gets a \xE2\x80\x9Ctram\xE2\x80\x9D line costing 5 \xE2\x82\xAC, 1898\n"
    "15 Feb\tMan walks on the moon in 1969\n"
    "03/01\tCanada and the United States agree on a plan to preserve\n\tNiagara Falls, 1929\n"
    "03/20*\tVernal Equinox\n"
    "Easter-2\tGood Friday\n"
    "Paskha\tOrthodox Easter\n"
    "NewMoon\tNew moon\n"
    "Oct/SatSecond-2\tThe Thursday before the second Saturday\n"
    "10/LastSun\tNot a form the calendar knows\n"
    "No tab here\n"
    "04/31\tNo such day\n"
    "06/01\tWilhelm Beer died, 1850\n"
    "07/04\tx\n"
    "/* a comment\n12/24\tinside it\n*/\n"
    "#endif /* !_calendar_history_ */\n";

// The line of Jan 15 as written: UTF-8 as it came, and in code page 437.
constexpr char kLodz[] =
    "S01151898 \xC5\x81\xC3\xB3"
    "d\xC5\xBA gets a \xE2\x80\x9Ctram\xE2\x80\x9D line costing 5 \xE2\x82\xAC";
constexpr char kLodzCp437[] =
    "S01151898 L\xA2"
    "dz gets a \"tram\" line costing 5 EUR";

constexpr char kHolidays[] =
    "11/ThuFourth\tThanksgiving Day\n"
    "05/MonLast\tMemorial Day\n"
    "Nov Thu+4\tThe same Thursday\n"
    "May Mon-1\tMemorial Day\n"
    "02/MonLast\tThe last Monday of February\n"
    "02/Mon+5\tA fifth Monday\n";

constexpr char kChristian[] = "12/25\tChristmas\nEaster\tEaster Sunday\n";

class Import : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("calendars/calendar.history", kHistory);
    dir.Write("calendars/calendar.usholiday", kHolidays);
    dir.Write("calendars/calendar.christian", kChristian);
    dir.Write("data/.keep", "");
  }
  ToolResult Run(std::optional<rlim_t> file_size_limit = std::nullopt) {
    return RunTool({"import", "--out", "data", "calendars/calendar.history", "calendars/calendar.usholiday",
                    "calendars/calendar.christian"},
                   dir.path, {}, file_size_limit);
  }
  std::vector<std::string> Weekdays(const std::string& letter_and_month, int first, char digit,
                                    const std::string& text) {
    std::vector<std::string> lines;
    for (int day = first; day < first + 7; ++day) {
      lines.push_back(letter_and_month + std::to_string(day) + "0000" + digit + text);
    }
    return lines;
  }
  TemporaryDirectory dir;
};

TEST_F(Import, WritesEachItemAsAnEntryLineOfItsCategoryInUtf8WithCrLf) {
  ToolResult result = Run();
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "data/MIRAL.JAN: 2 lines, 2 new\n"
            "data/MIRAL.FEB: 2 lines, 2 new\n"
            "data/MIRAL.MAR: 1 line, 1 new\n"
            "data/MIRAL.MAY: 7 lines, 7 new\n"
            "data/MIRAL.JUN: 1 line, 1 new\n"
            "data/MIRAL.JUL: 1 line, 1 new\n"
            "data/MIRAL.NOV: 14 lines, 14 new\n"
            "data/MIRAL.DEC: 1 line, 1 new\n"
            "Births: 1 line written, 0 already there\n"
            "Deaths: 1 line written, 0 already there\n"
            "Celebrations: 22 lines written, 7 already there; skipped 1 variable\n"
            "Religious: 1 line written, 0 already there; skipped 1 Easter-relative\n"
            "Events: 4 lines written, 0 already there; skipped 2 Easter-relative, 1 moon-relative, 2 variable, "
            "3 unreadable\n"
            "1 #include line not followed: name those files to import them\n");
  // The year leaves the text for columns 6 to 9; the text stays as it came.
  EXPECT_EQ(ReadFile(dir.path + "/data/MIRAL.JAN"), CrLf({"B01011735 Paul Revere born in Boston", kLodz}));
  EXPECT_EQ(ReadFile(dir.path + "/data/MIRAL.FEB"),
            CrLf({"S02151969 Man walks on the moon", "H022900002A fifth Monday"}));
  EXPECT_EQ(ReadFile(dir.path + "/data/MIRAL.MAR"),
            CrLf({"S03011929 Canada and the United States agree on a plan to preserve Niagara Falls"}));
  EXPECT_EQ(ReadFile(dir.path + "/data/MIRAL.JUN"), CrLf({"D06011850 Wilhelm Beer died"}));
  EXPECT_EQ(ReadFile(dir.path + "/data/MIRAL.JUL"), CrLf({"S07040000 x    "}));  // long enough to be shown
  EXPECT_EQ(ReadFile(dir.path + "/data/MIRAL.DEC"), CrLf({"I12250000 Christmas"}));
  // A weekday of the month: the seven days it can fall on, its weekday digit in column 10.
  EXPECT_EQ(ReadFile(dir.path + "/data/MIRAL.MAY"), CrLf(Weekdays("H05", 25, '2', "Memorial Day")));
  std::vector<std::string> november;
  for (int day = 22; day <= 28; ++day) {
    for (const char* text : {"Thanksgiving Day", "The same Thursday"}) {
      november.push_back("H11" + std::to_string(day) + "00005" + text);
    }
  }
  EXPECT_EQ(ReadFile(dir.path + "/data/MIRAL.NOV"), CrLf(november));
  EXPECT_FALSE(std::filesystem::exists(dir.path + "/data/MIRAL.APR"));
}

// --cp437 writes code page 437 as a code-page 437 caller would get it, and names each line
// that lost characters on the way, with what the source said.
TEST_F(Import, InCodePage437ItNamesEachLineThatLostCharacters) {
  dir.Write("calendars/calendar.world",
            "01/15\t\xE0\xB8\x81\xE0\xB8\x82 Thai and \xD0\x96 Cyrillic letters\n"
            "\n01/16\tG\xC3\xB6"
            "del and \xE2\x80\x9Cquotes\xE2\x80\x9D convert whole\n");
  ToolResult result = RunTool(
      {"import", "--cp437", "--out", "data", "calendars/calendar.history", "calendars/calendar.world"}, dir.path);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadFile(dir.path + "/data/MIRAL.JAN"),
            CrLf({"B01011735 Paul Revere born in Boston", "S01150000 ?? Thai and ? Cyrillic letters", kLodzCp437,
                  "S01160000 G\x94"
                  "del and \"quotes\" convert whole"}));
  const std::string report = result.out.substr(result.out.find("#include"));
  EXPECT_EQ(report,
            "#include line not followed: name those files to import them\n"
            "calendars/calendar.world:1: 3 characters without a form in code page 437, written as ?: "
            "\xE0\xB8\x81\xE0\xB8\x82 Thai and \xD0\x96 Cyrillic letters\n");
}

// One conversion to code page 437 serves the door and the tool: a code-page 437 caller of
// a UTF-8 entry gets the very bytes that --cp437 writes for it, typographic quotes, dashes and
// the ellipsis in their ASCII forms.
TEST_F(Import, ACodePage437CallerOfAUtf8EntryGetsWhatCp437Writes) {
  const std::string source =
      "07/04\t\xE2\x80\x9Cquotes\xE2\x80\x9D \xE2\x80\x94 dashes\xE2\x80\xA6 and "
      "\xE2\x80\x98single\xE2\x80\x99 \xE2\x80\x93 ones\n";
  dir.Write("calendars/calendar.typography", source);
  dir.Write("cp437/.keep", "");
  dir.Write("utf8/.keep", "");
  ASSERT_EQ(RunTool({"import", "--cp437", "--out", "cp437", "calendars/calendar.typography"}, dir.path).status, 0);
  ASSERT_EQ(RunTool({"import", "--out", "utf8", "calendars/calendar.typography"}, dir.path).status, 0);
  const std::string written = ReadFile(dir.path + "/cp437/MIRAL.JUL");
  const std::string text = "\"quotes\" - dashes... and 'single' - ones";
  EXPECT_EQ(written, CrLf({"S07040000 " + text}));

  testing::CallHarness call;
  call.WriteFile("MIRALCON.CFG", "BBSNAME=Test Board\r\nCHARSET=CP437\r\n");
  call.WriteFile("DOOR.SYS", testing::DropFileLines({{1, "COM1:"}, {10, "Anna Smith"}, {19, "60"}}, 52));
  call.WriteFile("MIRAL.JUL", ReadFile(dir.path + "/utf8/MIRAL.JUL"));
  call.host.environment = {{"WCPORTID", "1"}, {"WCIRQID", "4"}};
  call.kit.chunks = {"7/4\r", "\r"};
  ASSERT_EQ(call.Run(), 0);
  EXPECT_NE(call.Sent().find("\r\n    Yearly, " + text + "\r\n"), std::string::npos) << call.Sent();
}

TEST_F(Import, EveryLineItWritesPassesCheck) {
  ASSERT_EQ(Run().status, 0);
  ToolResult checked = RunTool({"check", "data"}, dir.path);
  EXPECT_EQ(checked.status, 0) << checked.out;
}

// The file's own lines keep their order and their name; new lines go in by date; no line
// is there twice, so importing again changes nothing.
TEST_F(Import, MergesIntoTheFilesThereWithoutDuplicatingALine) {
  const std::string operator_lines = CrLf({"S01011900 The operator's own line", "S01011900CWith its continuation",
                                           "B01011735 Paul Revere born in Boston", "S01200000 A later line"});
  dir.Write("data/miral.jan", operator_lines);
  ASSERT_EQ(Run().status, 0);
  const std::string merged = CrLf({"S01011900 The operator's own line", "S01011900CWith its continuation",
                                   "B01011735 Paul Revere born in Boston", kLodz, "S01200000 A later line"});
  EXPECT_EQ(ReadFile(dir.path + "/data/miral.jan"), merged);
  EXPECT_FALSE(std::filesystem::exists(dir.path + "/data/MIRAL.JAN"));
  std::string november = ReadFile(dir.path + "/data/MIRAL.NOV");

  ToolResult again = Run();
  EXPECT_EQ(again.status, 0);
  EXPECT_NE(again.out.find("data/miral.jan: 5 lines, nothing new\n"), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("Celebrations: 0 lines written, 29 already there; skipped 1 variable\n"), std::string::npos)
      << again.out;
  EXPECT_EQ(ReadFile(dir.path + "/data/miral.jan"), merged);
  EXPECT_EQ(ReadFile(dir.path + "/data/MIRAL.NOV"), november);
}

// Without --out, the data directory of MIRALCON.CFG, found as the door finds it.
TEST_F(Import, WithoutADirectoryItWritesIntoTheOneMiralconCfgNames) {
  dir.Write("MIRALCON.CFG", CrLf({"MIRAL=C:\\BBS\\DATA\\"}));
  dir.Write("bbs/data/miral.jan", CrLf({"S01011900 The operator's own line"}));
  ToolResult result = RunTool({"import", "calendars/calendar.christian"}, dir.path, {{"VELLORIM_DRIVE_C", dir.path}});
  EXPECT_EQ(result.out.substr(0, result.out.find('\n') + 1), dir.path + "/bbs/data/MIRAL.DEC: 1 line, 1 new\n");
  EXPECT_EQ(ReadFile(dir.path + "/bbs/data/MIRAL.DEC"), CrLf({"I12250000 Christmas"}));
  EXPECT_EQ(RunTool({"import", "calendars/calendar.history"}, dir.path, {{"VELLORIM_DRIVE_C", dir.path}}).status, 0);
  EXPECT_EQ(ReadFile(dir.path + "/bbs/data/miral.jan"),
            CrLf({"S01011900 The operator's own line", "B01011735 Paul Revere born in Boston", kLodz}));
}

// Each file is written whole beside the old one and renamed over it: an import cut short
// (here by the file-size limit, which kills the process in the middle of a write) leaves the
// old file as it was.
TEST_F(Import, AnImportCutShortLeavesTheOldFile) {
  const std::string old_lines = CrLf({"S01011900 The operator's own line"});
  dir.Write("data/MIRAL.JAN", old_lines);
  ToolResult result = Run(64);
  EXPECT_EQ(result.status, -1);
  EXPECT_EQ(ReadFile(dir.path + "/data/MIRAL.JAN"), old_lines);
  EXPECT_FALSE(std::filesystem::exists(dir.path + "/data/MIRAL.NOV"));
}

TEST_F(Import, ASourceOrATargetItCannotReadEndsItBeforeAnythingIsWritten) {
  ToolResult missing =
      RunTool({"import", "--out", "data", "calendars/calendar.history", "calendars/calendar.none"}, dir.path);
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "vellorim-data: cannot read calendars/calendar.none: No such file or directory\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path + "/data/MIRAL.JAN"));
  ToolResult directory = RunTool({"import", "--out", "data", "calendars"}, dir.path);
  EXPECT_EQ(directory.status, 2);
  EXPECT_EQ(directory.err, "vellorim-data: cannot read calendars: Is a directory\n");
  ToolResult unmade =
      RunTool({"import", "--out", "calendars/calendar.history/data", "calendars/calendar.history"}, dir.path);
  EXPECT_EQ(unmade.status, 2);
  EXPECT_EQ(unmade.err,
            "vellorim-data: cannot make the directory calendars/calendar.history/data: Not a directory "
            "(make it with: mkdir -p calendars/calendar.history/data)\n");
  EXPECT_EQ(RunTool({"import", "--out", "data"}, dir.path).status, 2);
}

// A year that ends the text or stands alone between commas goes to columns 6 to 9 and leaves
// the text; any other number stays where it is.
TEST(ImportYear, TakesTheYearOutOfTheTextWhereItStandsAsAYear) {
  struct Case {
    const char* text;
    const char* line;
  };
  const Case cases[] = {
      {"Paul Revere born in Boston, 1735", "B03011735 Paul Revere born in Boston"},
      {"Man walks on the moon in 1969", "S03011969 Man walks on the moon"},
      {"John Montague, 4th Earl of Sandwich, born 1718", "B03011718 John Montague, 4th Earl of Sandwich, born"},
      {"The first edition of Life is published. 1936", "S03011936 The first edition of Life is published."},
      {"Discovery of North America in AD 1000", "S03011000 Discovery of North America"},
      {"Charlemagne crowned, in 800", "S03010800 Charlemagne crowned"},
      {"the fall of the Berlin Wall, 1989, changing Europe", "S03011989 the fall of the Berlin Wall, changing Europe"},
      {"Wilhelm Beer born, 1797, first astronomer to map Mars, 1830",
       "B03011830 Wilhelm Beer born, 1797, first astronomer to map Mars"},
      {"Boeing 747 first flies", "S03010000 Boeing 747 first flies"},
      {"The Boeing 747", "S03010000 The Boeing 747"},
      {"Apollo 11, 20 men, lands", "S03010000 Apollo 11, 20 men, lands"},
      {"Prices rise, 12345", "S03010000 Prices rise, 12345"},
      {"1969", "S03010000 1969 "},
      {"Founded, 0000, nowhere", "S03010000 Founded, 0000, nowhere"},
  };
  TemporaryDirectory dir;
  dir.Write("data/.keep", "");
  for (const Case& c : cases) {
    std::filesystem::remove(dir.path + "/data/MIRAL.MAR");
    dir.Write("calendar.history", std::string("03/01\t") + c.text + "\n");
    ToolResult result = RunTool({"import", "--out", "data", "calendar.history"}, dir.path);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ReadFile(dir.path + "/data/MIRAL.MAR"), CrLf({c.line})) << c.text;
  }
}

// The recommended set of Debian's calendar files: what a general board's callers should see,
// none of the project members' addresses, the novels' events or the near-duplicate holidays,
// and every line showable.
TEST(ImportRecommended, TakesTheCalendarFilesFitForAGeneralBoard) {
  TemporaryDirectory dir;
  dir.Write("data/.keep", "");
  ToolResult result = RunTool({"import", "--recommended", "--out", "data"}, dir.path);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("data/MIRAL.DEC: "), std::string::npos) << result.out;
  std::string all;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path + "/data")) {
    if (!entry.path().filename().string().starts_with(".")) all += ReadFile(entry.path());  // the month files
  }
  EXPECT_FALSE(std::regex_search(all, std::regex("[A-Za-z0-9._-]+@[A-Za-z0-9-]+\\.[a-z]"))) << "an e-mail address";
  for (const char* fiction : {"Bilbo", "Frodo", "Eris"}) EXPECT_EQ(all.find(fiction), std::string::npos) << fiction;
  std::smatch found;
  std::string::const_iterator from = all.cbegin();
  int halloweens = 0;
  for (std::regex halloween("Hallowe?en"); std::regex_search(from, all.cend(), found, halloween);
       from = found[0].second) {
    ++halloweens;
  }
  EXPECT_EQ(halloweens, 1);
  EXPECT_NE(all.find("H10310000 All Hallows Eve"), std::string::npos);
  EXPECT_NE(all.find("I12250000 Christmas"), std::string::npos);
  ToolResult checked = RunTool({"check", "data"}, dir.path);
  EXPECT_EQ(checked.status, 0) << checked.out;
}

}  // namespace
}  // namespace vellorim::tools_test
