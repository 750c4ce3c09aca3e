// Whole calls through the banner and display runs, as the caller and the local screen see them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/call_harness.h"
#include "terminal/caller_line.h"

namespace vellorim::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::string kPrompt = " Enter date in the form MM/DD or press [enter] to quit: ";
const std::string kBanner =
    "\f Welcome, , to Vellorim\r\n\r\n Vellorim 1.0 for Linux, by the Vellorim developers, featuring\r\n"
    " Fake serial kit 1.0\r\n\r\n";
// Follows the prompt directly, because an empty answer echoes no characters.
const std::string kEnding = "\r\n\r\n\r\n Returning to main menu.\r\n\r\n";

// Fits callers without colour on the default character set. The UTF-8 and colour tests expect
// further sequences around the form feed or before the lines, so they spell this text out.
std::string Header(const std::string& date_text) {
  return " Searching files ... one moment ... \r\n\r\n\f\r\n Displaying entries for " + date_text + ".\r\n\r\n";
}

// A caller on port 1 whose terminal takes no colour and who pages never; the entry files
// lie in C:\DATA\.
class DisplayCall : public ::testing::Test {
 protected:
  void SetUp() override {
    call.WriteFile("MIRALCON.CFG", "BBSNAME=Test Board\r\nMIRAL=C:\\DATA\\\r\n");
    call.host.environment = {{"WCPORTID", "1"}, {"WCIRQID", "4"}, {"VELLORIM_DRIVE_C", call.root}};
    call.WriteFile("DOOR.SYS", DropFileLines({{1, "COM1:"}, {19, "60"}}, 52));
  }
  // Stops at row 23 to keep the status bar, which is on row 25, out of the comparisons.
  std::string WindowText() const {
    std::string text;
    for (int row = 1; row <= 23; ++row) text += call.ScreenRow(row) + "\n";
    return text;
  }
  // GoogleTest builds a new fixture for each test, so the input and environment set in one test do
  // not reach the next.
  CallHarness call;
};

// An entry file that is no regular file (here a link to /dev/zero, which never ends) is
// refused before it is opened, as a path/file access error that names the file.
TEST_F(DisplayCall, AnEntryFileThatIsNoRegularFileEndsTheCallWithError75) {
  call.MakeDirectory("DATA");
  std::filesystem::create_symlink("/dev/zero", call.root + "/DATA/MIRAL.JUL");
  call.kit.chunks = {"7/4\r", "\r"};
  call.kit.hang_up_at_end = false;
  EXPECT_EQ(call.Run(), 0);
  EXPECT_EQ(call.Sent(),
            kBanner + kPrompt +
                "7/4\r\n\r\n Searching files ... one moment ... \r\n\r\n\r\n Returning to main menu.\r\n\r\n");
  EXPECT_THAT(WindowText(), HasSubstr("\nError type: 75  has occurred.\n")) << WindowText();
}

TEST_F(DisplayCall, BannerThenPromptThenEachDateDisplayedUntilAnEmptyAnswer) {
  // A user's entry has blanks where a celebrity's has the year, and is displayed as the name
  // alone.
  call.WriteFile("DATA/MIRAL.BIR", CrLfLines({"B0704     Anna Smith"}));
  // The letter picks the section, and the digits are month, day and year: S07041776 becomes "In
  // 1776" under the events of July 4th, while the year 0000 of H07140000 is displayed as "Yearly".
  call.WriteFile("DATA/MIRAL.JUL", CrLfLines({"B07041872 Calvin Coolidge", "S07041776 Declaration of Independence",
                                              "H07140000 Bastille Day"}));
  call.kit.chunks = {"7/4\r", "7/14\r", "\r"};
  EXPECT_EQ(call.Run(), 0);
  // The whole conversation is compared byte for byte, so one blank line more or less fails. July
  // 14th has no heading for users or events, as no such entry matches that date.
  EXPECT_EQ(call.Sent(), kBanner + kPrompt + "7/4\r\n\r\n" + Header("July 4th") +
                             " Test Board users born on that date ...\r\n\r\n"
                             "            Anna Smith\r\n            \r\n\r\n"
                             " Other celebrities born on that date ...\r\n    In 1872 Calvin Coolidge\r\n\r\n"
                             " Events on this day in history ...\r\n    In 1776 Declaration of Independence\r\n"
                             " \r\n\r\n" +
                             kPrompt + "7/14\r\n\r\n" + Header("July 14th") +
                             "Celebrations around the world ...\r\n    Yearly, Bastille Day\r\n \r\n \r\n\r\n" +
                             kPrompt + kEnding);
  // Only the second display is left in the window: ten empty rows and thirteen from the heading on
  // make 23. Rows come without trailing blanks, so lines sent as a single space are empty here and
  // the prompt loses its last character.
  EXPECT_EQ(WindowText(), std::string(10, '\n') +
                              " Displaying entries for July 14th.\n"
                              "\n"
                              "Celebrations around the world ...\n"
                              "    Yearly, Bastille Day\n"
                              "\n"
                              "\n"
                              "\n" +
                              kPrompt.substr(0, kPrompt.size() - 1) + "\n\n\n Returning to main menu.\n\n\n");
}

// The column rules count characters: a UTF-8 entry file and its code-page 437 twin give a
// caller of either set the same display, line for line, whatever stands beyond ASCII in the
// columns the rules read or cut (the year, the 15-character minimum, column 11).
TEST(DisplayColumns, AUtf8FileAndItsCodePage437TwinShowAlike) {
  struct Line {
    std::string utf8, cp437;
  };
  const Line lines[] = {
      {"S07041999 \xC3\xA4\xC3\xB6\xC3\xBC", "S07041999 \x84\x94\x81"},  // 13: never shown
      {"S07041999 \xC3\xA4\xC3\xB6\xC3\xBC"
       "ab",
       "S07041999 \x84\x94\x81"
       "ab"},                                                                                    // 15: shown
      {"H07040000 F\xC3\xAAte des \xC3\xA9l\xC3\xA8ves", "H07040000 F\x88te des \x82l\x8Aves"},  // "Yearly,"
      {"B0704\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F Jemand Bekanntes", "B0704\x8E\x99\x9A\xE1 Jemand Bekanntes"},
      {"R0700\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F Jeden Tag \xC3\xBC"
       "ben",
       "R0700\x8E\x99\x9A\xE1 Jeden Tag \x81"
       "ben"},
      {"R07\xC3\xA4\xC3\xB6"
       "0708 A range from the 7th",
       "R07\x84\x94"
       "0708 A range from the 7th"},
  };
  std::string sent[2][2];  // [file is UTF-8][caller is UTF-8]
  for (bool utf8_file : {false, true}) {
    for (bool utf8_caller : {false, true}) {
      CallHarness call;
      call.WriteFile("MIRALCON.CFG",
                     std::string("BBSNAME=Test Board\r\nCHARSET=") + (utf8_caller ? "UTF-8" : "CP437") + "\r\n");
      call.host.environment = {{"WCPORTID", "1"}, {"WCIRQID", "4"}};
      call.WriteFile("DOOR.SYS", DropFileLines({{1, "COM1:"}, {19, "60"}}, 52));
      std::string month;
      for (const Line& line : lines) month += (utf8_file ? line.utf8 : line.cp437) + "\r\n";
      call.WriteFile("MIRAL.JUL", month);
      call.kit.chunks = {"7/4\r", "\r"};
      ASSERT_EQ(call.Run(), 0);
      sent[utf8_file][utf8_caller] = call.Sent();
    }
  }
  EXPECT_EQ(sent[true][false], sent[false][false]);
  EXPECT_EQ(sent[true][true], sent[false][true]);
  EXPECT_THAT(sent[false][false],
              HasSubstr(" Celebrities born on that date ...\r\n            Jemand Bekanntes\r\n\r\n"
                        "Celebrations around the world ...\r\n    Yearly, F\x88te des \x82l\x8Aves\r\n \r\n"
                        " Events on this day in history ...\r\n    In 1999 \x84\x94\x81"
                        "ab\r\n \r\n"
                        " And remember ...\r\n    Jeden Tag \x81"
                        "ben\r\n    A range from the 7th\r\n\r\n"));
}

// The board's name, the caller's name and the users' birthdays may each be code page 437 or
// UTF-8: each reaches a caller of either character set converted once, and the local
// screen, status bar included, shows the glyphs that caller sees.
TEST_F(DisplayCall, NamesAndUsersOfEitherKindReachEitherKindOfCaller) {
  struct Case {
    const char* charset;
    std::string welcome, heading, users, status;
  };
  const Case cases[] = {
      {"CP437", " Welcome, J\x81rgen, to Vellorim", " Caf\x82 Z\x81rich users born on that date ...",
       "            Zo\x89 M\x81ller\r\n            Bj\x94rn Borg\r\n", "    J\u00FCrgen Smith authorized"},
      {"UTF-8", " Welcome, J\xC3\xBCrgen, to Vellorim", " Caf\xC3\xA9 Z\xC3\xBCrich users born on that date ...",
       "            Zo\xC3\xAB M\xC3\xBCller\r\n            Bj\xC3\xB6rn Borg\r\n", "    J\u00FCrgen Smith authorized"},
  };
  for (const Case& c : cases) {
    CallHarness call;
    call.WriteFile("MIRALCON.CFG", std::string("BBSNAME=Caf\xC3\xA9 Z\xC3\xBCrich\r\nCHARSET=") + c.charset + "\r\n");
    call.host.environment = {{"WCPORTID", "1"}, {"WCIRQID", "4"}};
    call.WriteFile("DOOR.SYS", DropFileLines({{1, "COM1:"}, {10, "J\x81rgen Smith"}, {19, "60"}}, 52));
    call.WriteFile("MIRAL.BIR", CrLfLines({"B0704     Zo\xC3\xAB M\xC3\xBCller", "B0704     Bj\x94rn Borg"}));
    call.kit.chunks = {"7/4\r", "\r"};
    EXPECT_EQ(call.Run(), 0);
    const std::string clear = "\f";
    // A caller without colour gets no escape sequence anywhere, whatever CHARSET= says.
    EXPECT_EQ(call.Sent().find('\x1b'), std::string::npos) << c.charset;
    EXPECT_EQ(call.Sent(), clear + c.welcome +
                               "\r\n\r\n Vellorim 1.0 for Linux, by the Vellorim developers, featuring\r\n"
                               " Fake serial kit 1.0\r\n\r\n" +
                               kPrompt + "7/4\r\n\r\n" + " Searching files ... one moment ... \r\n\r\n" + clear +
                               "\r\n Displaying entries for July 4th.\r\n\r\n" + c.heading + "\r\n\r\n" + c.users +
                               "            \r\n\r\n \r\n\r\n" + kPrompt + kEnding)
        << c.charset;
    EXPECT_THAT(call.ScreenText(), HasSubstr("\n Caf\u00E9 Z\u00FCrich users born on that date ...\n")) << c.charset;
    EXPECT_THAT(call.ScreenText(), HasSubstr("\n            Zo\u00EB M\u00FCller\n            Bj\u00F6rn Borg\n"));
    EXPECT_TRUE(call.ScreenRow(25).starts_with(c.status)) << call.ScreenRow(25);
  }
}

// Each call of the process starts in stored order, whatever the call before found.
TEST_F(DisplayCall, ReverseOrderEndsWithItsCall) {
  call.WriteFile("DATA/MIRAL.JUL",
                 CrLfLines({"S07041776 Earlier on the 4th", "S07041976 Later on the 4th",
                            "S07051990 First stored on the 5th", "S07051950 Second stored on the 5th"}));
  const std::string stored = "    In 1990 First stored on the 5th\r\n    In 1950 Second stored on the 5th\r\n";
  const std::string reversed = "    In 1950 Second stored on the 5th\r\n    In 1990 First stored on the 5th\r\n";
  // Asking for 7/4 first matters: after it, the 5th comes out as 1950, 1990 although it is stored
  // as 1990, 1950.
  call.kit.chunks = {"7/4\r", "7/5\r", "\r"};
  EXPECT_EQ(call.Run(), 0);
  EXPECT_THAT(call.Sent(), HasSubstr(reversed));

  // A second call in the same process, asking for the 5th alone. An order left over from the first
  // call would show here as 1950 before 1990.
  CallHarness next;
  next.WriteFile("MIRALCON.CFG", "BBSNAME=Test Board\r\n");
  next.WriteFile("DOOR.SYS", DropFileLines({{1, "COM1:"}, {19, "60"}}, 52));
  next.WriteFile("MIRAL.JUL", CrLfLines({"S07051990 First stored on the 5th", "S07051950 Second stored on the 5th"}));
  next.host.environment = {{"WCPORTID", "1"}, {"WCIRQID", "4"}};
  next.kit.chunks = {"7/5\r", "\r"};
  EXPECT_EQ(next.Run(), 0);
  // Joining the heading to the entries pins the order right below it, not just somewhere in the
  // output.
  EXPECT_THAT(next.Sent(), HasSubstr(Header("July 5th") + " Events on this day in history ...\r\n" + stored));
  EXPECT_THAT(next.Sent(), Not(HasSubstr(reversed)));
}

// The caller hangs up while the display is being sent: the call ends there.
TEST_F(DisplayCall, CarrierLossDuringADisplayEndsTheCall) {
  call.WriteFile("DATA/MIRAL.JUL", CrLfLines({"S07041776 Declaration of Independence"}));
  // There is no closing empty answer, because the call must end before a second prompt.
  call.kit.chunks = {"7/4\r"};
  // The drop point is the length of this expected text, so the line breaks in the middle of the
  // events heading and moves along if the text is edited.
  const std::string until_the_drop = kBanner + kPrompt + "7/4\r\n\r\n" + Header("July 4th") + " Events on";
  call.kit.drop_after_sent = until_the_drop.size();
  EXPECT_EQ(call.Run(), 0);
  EXPECT_EQ(call.Sent(), until_the_drop);
  // The caller is gone, so this message can appear only on the local screen; the exact comparison
  // above shows that it was not sent.
  EXPECT_THAT(WindowText(), HasSubstr(" Carrier lost ... returning to main menu."));
}

// A caller in colour with a page length of 8 stops a display in the middle of a long entry;
// the entry ends, the next prompt follows, and the next display runs to its end.
TEST(DisplayCallInColor, StopInsideALongEntryThenTheNextDate) {
  CallHarness call;
  call.WriteFile("MIRALCON.CFG", "BBSNAME=Test Board\r\n");
  call.host.environment = {{"WCPORTID", "1"}, {"WCIRQID", "4"}};
  call.WriteFile("DOOR.SYS", DropFileLines({{1, "COM1:"}, {10, "Anna Smith"}, {19, "60"}, {20, "GR"}, {21, "8"}}, 52));
  call.WriteFile("MIRAL.JUL",
                 CrLfLines({"B07041872 Calvin Coolidge",
                            "S07041969 The first words of a long entry that runs on and on past the end of one "
                            "screen line, then on over a second line of the screen, and at last ends on a third line",
                            "S07041960 Never shown", "R07040000 Never shown either", "D07051826 Thomas Jefferson"}));
  call.kit.chunks = {"7/4\r", "s", "7/5\r", "\r"};
  EXPECT_EQ(call.Run(), 0);
  const std::string prompt = kYellow + kPrompt;
  EXPECT_TRUE(call.Sent().starts_with(kProbeSent + kColorClear + kWhite + " Welcome, Anna, to Vellorim\r\n\r\n" +
                                      kCyan + " Vellorim 1.0 for Linux, by the Vellorim developers, featuring\r\n" +
                                      kCyan + " Fake serial kit 1.0\r\n\r\n" + prompt));
  EXPECT_THAT(call.Sent(),
              HasSubstr("7/4\r\n\r\n" + kYellow + " Searching files ... one moment ... \r\n\r\n" + kColorClear +
                        "\r\n" + kYellow + " Displaying entries for July 4th.\r\n\r\n" + kYellow +
                        " Celebrities born on that date ...\r\n" + kCyan + "    In 1872 Calvin Coolidge\r\n\r\n" +
                        kYellow + " Events on this day in history ...\r\n" + kCyan +
                        "    In 1969 The first words of a long entry that runs on and on past the end\r\n" + kCyan +
                        "             of one screen line, then on over a second line of the screen, and\r\n" + kYellow +
                        " [C]ontinue, [S]top, [N]onstop: S" + Erased(33) +  //
                        kCyan + "             at last ends on a third line\r\n" + prompt));
  EXPECT_THAT(call.Sent(),
              HasSubstr("7/5\r\n\r\n" + kYellow + " Searching files ... one moment ... \r\n\r\n" + kColorClear +
                        "\r\n" + kYellow + " Displaying entries for July 5th.\r\n\r\n" + kYellow +
                        "Notables who died on this date ...\r\n" + kCyan + "    In 1826 Thomas Jefferson\r\n" + kCyan +
                        " \r\n" + kCyan + " \r\n\r\n" + prompt));
  EXPECT_THAT(call.Sent(), Not(HasSubstr("Never shown")));
}

}  // namespace
}  // namespace vellorim::testing
