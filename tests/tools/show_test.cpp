// vellorim-data show: the text of the door's own display run for a date, as a caller
// receives it; compared with what a whole in-process call sends for the same files.
#include <gtest/gtest.h>

#include <string>

#include "support/call_harness.h"
#include "tools/tool_process.h"

namespace vellorim::tools_test {
namespace {

using testing::CallHarness;
using testing::DropFileLines;

const std::string kYellow = "\x1b[1;33;40m";
const std::string kPrompt = " Enter date in the form MM/DD or press [enter] to quit: ";

// Every category, a user birthday, a continuation, a weekday line of 4 July 2024 (a
// Thursday), a line long enough to be broken, a byte beyond ASCII and an entry without a year.
void WriteEntryFiles(CallHarness& call) {
  call.WriteFile("MIRALCON.CFG", CrLf({"BBSNAME=Test Board"}));
  call.WriteFile("MIRAL.BIR", CrLf({"B0704     Anna Smith", "B0705     Bob Jones"}));
  call.WriteFile("MIRAL.LCL",
                 CrLf({"R07010731 The board keeps summer hours all July", "S070419955Only on a Thursday"}));
  call.WriteFile(
      "MIRAL.JUL",
      CrLf({"B07041872 Calvin Coolidge", "D07041826 Thomas Jefferson", "H07040000 Independence Day",
            "I07040000 Feast of St. Ulrich of Augsburg", "S07041776 Declaration of Independence",
            "S07041776CIt was signed later, over several weeks, by the fifty-six delegates of the thirteen "
            "colonies",
            "S07041845 Thoreau enters the woods at Walden Pond, near Concord, Massachusetts, to stay two years",
            "S07041900 M\x81nchen celebrates"}));
}

// What the caller's screen holds after the display run cleared it, up to the next prompt.
std::string DisplayedText(const std::string& sent, const std::string& prompt) {
  size_t start = sent.find('\f', sent.find(" Searching files")) + 1;
  if (sent.compare(start, 7, "\x1b[H\x1b[2J") == 0) start += 7;  // a colour caller's clear
  std::string text = sent.substr(start, sent.find(prompt, start) - start);
  for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "\n");
  for (size_t at; (at = text.find('\x81')) != std::string::npos;) text.replace(at, 1, "ü");
  return text;
}

TEST(Show, GivesTheTextOfTheDoorsOwnDisplayWithAndWithoutColor) {
  struct Case {
    std::string graphics;  // line 20 of DOOR.SYS
    std::vector<std::string> options;
    std::string prompt;  // what follows the display
  };
  const Case cases[] = {{"NG", {}, kPrompt}, {"GR", {"--ansi"}, kYellow + kPrompt}};
  for (const Case& c : cases) {
    CallHarness call;
    WriteEntryFiles(call);
    call.WriteFile("DOOR.SYS", DropFileLines({{1, "COM1:"}, {10, "Anna Smith"}, {19, "60"}, {20, c.graphics}}, 52));
    call.host.environment = {{"WCPORTID", "1"}};
    call.host.now = LocalDateTime{2024, 7, 1, 12, 0, 0, 0};
    call.kit.chunks = {"7/4\r", "\r"};
    ASSERT_EQ(call.Run(), 0);
    std::string door = DisplayedText(call.Sent(), c.prompt);

    std::vector<std::string> arguments = {"show", "7/4", "--year", "2024"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    ToolResult shown = RunTool(arguments, call.root);
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out, door) << c.graphics;
    EXPECT_NE(door.find("    In 1995 Only on a Thursday"), std::string::npos) << door;
    EXPECT_NE(door.find("M\xC3\xBCnchen"), std::string::npos);
    EXPECT_EQ(door.find('\r'), std::string::npos);
  }
}

TEST(Show, TheYearDecidesWeekdayFlagsAndTheTwentyNinthOfFebruary) {
  TemporaryDirectory dir;
  dir.Write("MIRAL.LCL", CrLf({"S070419955Only on a Thursday", "S02290000 Leap day"}));
  auto show = [&](const std::string& date, const std::string& year) {
    return RunTool({"show", date, "--year", year, "."}, dir.path);
  };
  EXPECT_NE(show("7/4", "2024").out.find("Only on a Thursday"), std::string::npos);
  EXPECT_EQ(show("7/4", "2025").out.find("Only on a Thursday"), std::string::npos);
  EXPECT_NE(show("2/29", "2024").out.find("    Yearly, Leap day"), std::string::npos);
  ToolResult rejected = show("2/29", "2023");
  EXPECT_EQ(rejected.status, 2);
  EXPECT_EQ(rejected.err,
            " 2/29 << NOT A VALID DATE!\n"
            "vellorim-data: 2023 is no leap year: give one with --year, such as --year 2024\n");
  EXPECT_EQ(rejected.out, "");
}

// The date prompt's own judgement and wording, on standard error.
TEST(Show, RejectsWhatTheDatePromptRejects) {
  TemporaryDirectory dir;
  for (std::string entry : {"01/005", "13/1", "a/5", "4/31", "/5", "15"}) {
    ToolResult result = RunTool({"show", entry, "."}, dir.path);
    EXPECT_EQ(result.status, 2) << entry;
    EXPECT_EQ(result.err, " " + entry + " << NOT A VALID DATE!\n");
  }
  for (std::string entry : {"1/05", "1.9/5", "1/2/3"}) {
    ToolResult result = RunTool({"show", entry, "."}, dir.path);
    EXPECT_EQ(result.status, 0) << entry << result.err;
    EXPECT_TRUE(result.out.starts_with("\n Displaying entries for January")) << result.out;
  }
  EXPECT_EQ(RunTool({"show", "7/4", "--year", "20x4", "."}, dir.path).status, 2);
  dir.Write("MIRAL.JUL/entries", "a directory where the July file should be");
  ToolResult unreadable = RunTool({"show", "7/4", "."}, dir.path);
  EXPECT_EQ(unreadable.status, 2);
  EXPECT_EQ(unreadable.err, "vellorim-data: cannot read ./MIRAL.JUL: not a regular file (error 75)\n");
  EXPECT_EQ(RunTool({"show"}, dir.path).status, 2);
}

// The caller's bytes after the display run cleared the screen, up to the next prompt.
std::string SentDisplay(const std::string& sent) {
  size_t start = sent.find('\f', sent.find(" Searching files")) + 1;
  return sent.substr(start, sent.find(kPrompt, start) - start);
}

// With --charset, the bytes a caller of that character set gets, CR LF kept: for code page
// 437 those the door sends such a caller; for UTF-8 the same text with each character in
// UTF-8, a UTF-8 line as it stands.
TEST(Show, WithACharsetGivesTheBytesACallerOfThatCharacterSetGets) {
  CallHarness call;
  WriteEntryFiles(call);
  call.WriteFile("MIRAL.LCL", CrLf({"S07042000 \xC5\x81\xC3\xB3"
                                    "d\xC5\xBA and \xE0\xB8\x81 in UTF-8"}));
  call.WriteFile("DOOR.SYS", DropFileLines({{1, "COM1:"}, {10, "Anna Smith"}, {19, "60"}, {20, "NG"}}, 52));
  call.host.environment = {{"WCPORTID", "1"}};
  call.host.now = LocalDateTime{2024, 7, 1, 12, 0, 0, 0};
  call.kit.chunks = {"7/4\r", "\r"};
  ASSERT_EQ(call.Run(), 0);
  const std::string door = SentDisplay(call.Sent());
  ASSERT_NE(door.find("M\x81nchen"), std::string::npos) << door;
  ASSERT_NE(door.find("L\xA2"
                      "dz and ? in UTF-8"),
            std::string::npos)
      << door;

  ToolResult cp437 = RunTool({"show", "7/4", "--year", "2024", "--charset", "cp437"}, call.root);
  EXPECT_EQ(cp437.status, 0) << cp437.err;
  EXPECT_EQ(cp437.out, door);

  std::string utf8_door = door;
  for (auto [cp437_text, utf8_text] : {std::pair<std::string, std::string>{"M\x81nchen", "M\xC3\xBCnchen"},
                                       {"L\xA2"
                                        "dz and ?",
                                        "\xC5\x81\xC3\xB3"
                                        "d\xC5\xBA and \xE0\xB8\x81"}}) {
    utf8_door.replace(utf8_door.find(cp437_text), cp437_text.size(), utf8_text);
  }
  ToolResult utf8 = RunTool({"show", "7/4", "--year", "2024", "--charset", "UTF-8"}, call.root);
  EXPECT_EQ(utf8.status, 0) << utf8.err;
  EXPECT_EQ(utf8.out, utf8_door);
  EXPECT_EQ(RunTool({"show", "7/4", "--charset", "latin1"}, call.root).status, 2);
}

}  // namespace
}  // namespace vellorim::tools_test
