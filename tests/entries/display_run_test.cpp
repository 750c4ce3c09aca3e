// Display runs on real entry files: the search, the header, the categories, the paging
// prompt in the middle of a listing, and what carries over from one display to the next.
#include <gtest/gtest.h>

#include <string>

#include "calendar/calendar.h"
#include "entries/display_line.h"
#include "entries/run_display.h"

namespace vellorim::testing {
namespace {

const std::string kPausePrompt = " [C]ontinue, [S]top, [N]onstop: ";

// What the caller receives from the start of a display run to its first category.
std::string Header(const std::string& date_text) {
  return Heading(" Searching files ... one moment ... ") + kCrLf + kColorClear + kCrLf +
         Heading(" Displaying entries for " + date_text + ".") + kCrLf;
}

std::string Pause(const std::string& echo) { return kYellow + kPausePrompt + echo + Erased(33); }

// A long Events entry that takes three screen lines.
const std::string kLongText =
    "The first words of a long entry that runs on and on past the end of one screen line, "
    "then on over a second line of the screen, and at last ends on a third line";

class RunDisplayTest : public ::testing::Test {
 protected:
  void Show(int month, int day) {
    Date.Year = 2024;
    DescribeDate(month, day);
    RunDisplay();
  }
  // What the caller received since the last call.
  std::string Received() {
    std::string bytes = call.Sent().substr(seen);
    seen = call.Sent().size();
    return bytes;
  }
  DisplayLine line;
  CallHarness& call = line.call;
  size_t seen = 0;
};

TEST_F(RunDisplayTest, ShowsWhatTheThreeFilesHoldForTheDate) {
  call.WriteFile("MIRAL.BIR", CrLfLines({"B0704     Anna Smith", "B0705     Bert Jones"}));
  call.WriteFile("MIRAL.LCL", CrLfLines({"S07041990 The board went online", "R07040000 Sysop on holiday"}));
  call.WriteFile("MIRAL.JUL", CrLfLines({"B07041872 Calvin Coolidge", "D07041826 Thomas Jefferson",
                                         "H07040000 Independence Day, United States", "S07041776 Declaration",
                                         "S07041776Cof Independence", "B07051801 Not on this date"}));
  Show(7, 4);
  EXPECT_EQ(call.Sent(), Header("July 4th") +                                                     //
                             Heading(" Test Board users born on that date ...") + kCrLf +         //
                             Shown(Blanks(12) + "Anna Smith") + Shown(Blanks(12)) + kCrLf +       //
                             Heading(" Other celebrities born on that date ...") +                //
                             Shown("    In 1872 Calvin Coolidge") + kCrLf +                       //
                             Heading("Notables who died on this date ...") +                      //
                             Shown("    In 1826 Thomas Jefferson") + Shown(" ") +                 //
                             Heading("Celebrations around the world ...") +                       //
                             Shown("    Yearly, Independence Day, United States") + Shown(" ") +  //
                             Heading(" Events on this day in history ...") +                      //
                             Shown("    In 1990 The board went online") +                         //
                             Shown("    In 1776 Declaration of Independence") + Shown(" ") +      //
                             Heading(" And remember ...") + Shown("    Sysop on holiday") + kCrLf);
  EXPECT_FALSE(ReverseOrder);  // 1990 before 1776
  // The search line was wiped by the screen clear, and the display, which begins on the
  // window's bottom row, has scrolled its header off the top.
  EXPECT_EQ(call.ScreenText().find("Searching"), std::string::npos);
  EXPECT_EQ(call.ScreenRow(1), "");
  EXPECT_EQ(call.ScreenRow(2), " Test Board users born on that date ...");
  EXPECT_EQ(call.host.screen.At(2, 2), (Cell{'T', 14, 0}));
  EXPECT_EQ(call.ScreenRow(4), Blanks(12) + "Anna Smith");
  EXPECT_EQ(call.host.screen.At(4, 13), (Cell{'A', 11, 0}));
  EXPECT_EQ(call.ScreenRow(20), " And remember ...");
  EXPECT_EQ(call.ScreenRow(21), "    Sysop on holiday");
  EXPECT_EQ(call.ScreenRow(22), "");
  EXPECT_EQ(call.host.screen.CursorRow(), 23);
}

TEST_F(RunDisplayTest, NoEntryFilesGiveTheShortDisplay) {
  Show(1, 15);
  EXPECT_EQ(call.Sent(), Header("January 15th") + Shown(" ") + kCrLf);
}

// Page length 5: the line ends after the screen clear reach 6 with the second screen line
// of the long entry, and S there still lets the entry finish.
TEST_F(RunDisplayTest, StopInTheMiddleOfALongEntryFinishesTheEntryAndNothingMore) {
  Caller.PageLength = 5;
  call.WriteFile("MIRAL.JUL", CrLfLines({"S07041969 " + kLongText, "S07041968 An entry never shown",
                                         "R07040000 A reminder never shown"}));
  call.kit.chunks = {"s"};
  Show(7, 4);
  const std::string first = "    In 1969 The first words of a long entry that runs on and on past the end";
  const std::string second = Blanks(13) + "of one screen line, then on over a second line of the screen, and";
  const std::string third = Blanks(13) + "at last ends on a third line";
  EXPECT_EQ(call.Sent(), Header("July 4th") + Heading(" Events on this day in history ...") + Shown(first) +
                             Shown(second) + Pause("S") + Shown(third));
  EXPECT_EQ(Terminal.LineCount, 0);
  EXPECT_EQ(call.ScreenRow(20), first);
  EXPECT_EQ(call.ScreenRow(21), second);
  EXPECT_EQ(call.ScreenRow(22), third);  // written over the erased prompt
  EXPECT_EQ(call.ScreenRow(23), "");
}

// Whatever the caller answered in one display, the next pages at the page length again.
TEST_F(RunDisplayTest, ChoicesAtAPromptDoNotCarryOverToTheNextDisplay) {
  Caller.PageLength = 4;
  call.WriteFile("MIRAL.JUL", CrLfLines({"B07041801 First of July 4th", "B07041802 Second of July 4th",
                                         "B07041803 Third of July 4th", "B07051901 First of July 5th",
                                         "B07051902 Second of July 5th"}));
  for (const char* answer : {"N", "S"}) {
    SCOPED_TRACE(answer);
    call.kit.chunks = {answer, "\r"};
    Show(7, 4);
    Received();
    Show(7, 5);
    // The fifth line end after the clear: the heading's is the fourth.
    EXPECT_EQ(Received(), Header("July 5th") + Heading(" Celebrities born on that date ...") +
                              Shown("    In 1901 First of July 5th") + kYellow + kPausePrompt + Erased(32) +
                              Shown("    In 1902 Second of July 5th") + kCrLf + kClosing);
  }
}

// One Events entry leaves the order alone; rising Events turn it for this and every later
// display, falling Events included.
TEST_F(RunDisplayTest, RisingEventsReverseThisAndEveryLaterDisplay) {
  call.WriteFile("MIRAL.JUL",
                 CrLfLines({"B07041801 Born first on the 4th", "B07041802 Born second on the 4th",
                            "S07041776 Earliest on the 4th", "S07041826 Middle on the 4th",
                            "S07041976 Latest on the 4th",  //
                            "S07051990 Later on the 5th", "S07051950 Earlier on the 5th", "R07050000 First reminder",
                            "R07050000 Second reminder", "B07061801 Born first on the 6th",
                            "B07061802 Born second on the 6th", "S07061969 Only event on the 6th"}));
  Show(7, 6);
  EXPECT_EQ(Received(), Header("July 6th") + Heading(" Celebrities born on that date ...") +
                            Shown("    In 1801 Born first on the 6th") + Shown("    In 1802 Born second on the 6th") +
                            kCrLf + Heading(" Events on this day in history ...") +
                            Shown("    In 1969 Only event on the 6th") + kClosing);
  EXPECT_FALSE(ReverseOrder);
  Show(7, 4);
  EXPECT_EQ(Received(), Header("July 4th") + Heading(" Celebrities born on that date ...") +
                            Shown("    In 1802 Born second on the 4th") + Shown("    In 1801 Born first on the 4th") +
                            kCrLf + Heading(" Events on this day in history ...") +
                            Shown("    In 1976 Latest on the 4th") + Shown("    In 1826 Middle on the 4th") +
                            Shown("    In 1776 Earliest on the 4th") + kClosing);
  Show(7, 5);
  EXPECT_EQ(Received(), Header("July 5th") + Heading(" Events on this day in history ...") +
                            Shown("    In 1950 Earlier on the 5th") + Shown("    In 1990 Later on the 5th") +
                            Shown(" ") + Heading(" And remember ...") + Shown("    Second reminder") +
                            Shown("    First reminder") + kCrLf);
}

}  // namespace
}  // namespace vellorim::testing
