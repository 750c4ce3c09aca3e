// The seven categories as the caller receives them, from tables filled as a search leaves
// them: headings, entry forms, separators, the order decision and the stop rule.
#include <gtest/gtest.h>

#include <string>

#include "entries/display_line.h"
#include "entries/search_entries.h"
#include "entries/show_categories.h"

namespace vellorim::testing {
namespace {

// Each test fills the global category tables, runs ShowCategories or DecideOrder, and compares the
// caller's bytes with a text built from Heading, Shown and kCrLf. Most checks cover the whole
// stream, so a missing or extra separator fails them as surely as a wrong entry. Settings, tables,
// StopListing and ReverseOrder are globals; building a DisplayLine prepares the board name,
// colour, tables and order, so a test changes them only after that. The fixture holds one such
// line, while table-driven tests build a new one per case.
class ShowCategoriesTest : public ::testing::Test {
 protected:
  DisplayLine line;
  // Must stay declared after line: members are initialised in declaration order, and this
  // reference binds to a part of line.
  CallHarness& call = line.call;
};

TEST_F(ShowCategoriesTest, NoEntriesGiveTheLineHoldingOneBlankAndAnEmptyLine) {
  ShowCategories();
  EXPECT_EQ(call.Sent(), kClosing);
  EXPECT_EQ(call.ScreenText(), "");
  EXPECT_EQ(call.host.screen.At(1, 1), (Cell{' ', 11, 0}));  // the blank, written in LightCyan
  // Two line ends were sent, one after the blank and one for the empty line, which takes the
  // cursor from row 1 to row 3.
  EXPECT_EQ(call.host.screen.CursorRow(), 3);
}

TEST_F(ShowCategoriesTest, OnlyRemindersStandBetweenTheBlankLineAndTheEmptyLine) {
  // The second entry has 0710 where other categories keep a year. Reminders show no year in any
  // form: the first ten characters give way to four blanks.
  Fill(Entries.Reminders, {"R07000000 Pay the line bill", "R07040710 Board meeting at eight"});
  ShowCategories();
  EXPECT_EQ(call.Sent(), Shown(" ") + Heading(" And remember ...") + Shown("    Pay the line bill") +
                             Shown("    Board meeting at eight") + kCrLf);
}

TEST_F(ShowCategoriesTest, OneUserBirthdayThenOtherCelebrities) {
  Fill(Entries.UserBirthdays, {"B0704     Anna Smith"});
  Fill(Entries.Births, {"B07041920 Someone famous"});
  ShowCategories();
  // The users' list has an empty line under its heading, and after the last user a line of twelve
  // blanks and an empty line. A filled users' table also changes the Births heading from
  // "Celebrities" to "Other celebrities".
  EXPECT_EQ(call.Sent(), Heading(" Test Board users born on that date ...") + kCrLf + Shown(Blanks(12) + "Anna Smith") +
                             Shown(Blanks(12)) + kCrLf +  //
                             Heading(" Other celebrities born on that date ...") + Shown("    In 1920 Someone famous") +
                             kCrLf + kClosing);
  EXPECT_EQ(call.ScreenRow(1), " Test Board users born on that date ...");
  EXPECT_EQ(call.host.screen.At(1, 2), (Cell{'T', 14, 0}));
  EXPECT_EQ(call.ScreenRow(3), Blanks(12) + "Anna Smith");
  EXPECT_EQ(call.host.screen.At(3, 13), (Cell{'A', 11, 0}));
  // Row 6 follows from the lines above it: heading 1, empty 2, Anna Smith 3, twelve blanks 4,
  // empty 5.
  EXPECT_EQ(call.ScreenRow(6), " Other celebrities born on that date ...");
  EXPECT_EQ(call.ScreenRow(7), "    In 1920 Someone famous");
}

// A user's line is shown however short; an entry-file entry under 15 characters never is.
TEST_F(ShowCategoriesTest, ShortEntriesAreShownOnlyForUsers) {
  Config.BbsName = "";
  // Ten characters are replaced by twelve blanks, so "B0704", which has nothing behind them, still
  // yields a line of blanks.
  Fill(Entries.UserBirthdays, {"B0704", "B0704     Al"});
  // The two entries stand on either side of the limit: "B07041920 Abcd" has 14 characters and is
  // dropped, the one ending in "Abcde" has 15 and is shown.
  Fill(Entries.Births, {"B07041920 Abcd", "B07041920 Abcde"});
  Fill(Entries.Reminders, {"R07040000 Ab", "R07040000 Abcde"});
  ShowCategories();
  EXPECT_EQ(call.Sent(), Heading("  users born on that date ...") + kCrLf + Shown(Blanks(12)) +
                             Shown(Blanks(12) + "Al") + Shown(Blanks(12)) + kCrLf +
                             Heading(" Other celebrities born on that date ...") + Shown("    In 1920 Abcde") + kCrLf +
                             Shown(" ") + Heading(" And remember ...") + Shown("    Abcde") + kCrLf);
}

TEST_F(ShowCategoriesTest, EveryEntryFileCategoryInOrderWithItsSeparator) {
  Fill(Entries.Births, {"B07041872 Calvin Coolidge"});
  Fill(Entries.Deaths, {"D07041826 Thomas Jefferson"});
  Fill(Entries.Celebrations, {"H07040000 Independence Day, United States"});
  Fill(Entries.Religious, {"I07040000 Feast of a saint"});
  Fill(Entries.Events, {"S07041776 Declaration of Independence"});
  Fill(Entries.Reminders, {"R07040000 Fireworks tonight"});
  ShowCategories();
  // Births end with an empty line, the next four categories are followed by a line holding one
  // blank, and Reminders again end with an empty line.
  EXPECT_EQ(call.Sent(), Heading(" Celebrities born on that date ...") + Shown("    In 1872 Calvin Coolidge") + kCrLf +
                             Heading("Notables who died on this date ...") + Shown("    In 1826 Thomas Jefferson") +
                             Shown(" ") + Heading("Celebrations around the world ...") +
                             Shown("    Yearly, Independence Day, United States") + Shown(" ") +
                             Heading("Religious occasions of note ...") + Shown("    Yearly, Feast of a saint") +
                             Shown(" ") + Heading(" Events on this day in history ...") +
                             Shown("    In 1776 Declaration of Independence") + Shown(" ") +
                             Heading(" And remember ...") + Shown("    Fireworks tonight") + kCrLf);
}

TEST_F(ShowCategoriesTest, EmptyDeathsLeaveTheEmptyLineAfterBirthsBeforeCelebrations) {
  Fill(Entries.Births, {"B07041872 Calvin Coolidge"});
  Fill(Entries.Celebrations, {"H07040000 Independence Day"});
  ShowCategories();
  // Two lines holding one blank follow each other here. The first closes Celebrations; the second
  // is sent ahead of the place of Reminders even when that table is empty.
  EXPECT_EQ(call.Sent(), Heading(" Celebrities born on that date ...") + Shown("    In 1872 Calvin Coolidge") + kCrLf +
                             Heading("Celebrations around the world ...") + Shown("    Yearly, Independence Day") +
                             Shown(" ") + kClosing);
}

TEST_F(ShowCategoriesTest, YearFormsOfEachCategory) {
  struct Case {
    CategoryTable* table;
    std::string entry;
    std::string shown;
  };
  // "    In 1872 ", "    Yearly, " and twelve blanks are equally wide, so texts line up. A year
  // field that counts as zero gives blanks in Births and Deaths and "Yearly," in the others; any
  // other value is shown with its four characters as stored. In the last case "Yearly," covers
  // columns 5 to 11 of the unchanged entry, which leaves "S070" in front.
  const Case cases[] = {
      {&Entries.Births, "B07040000 Born without a year", Blanks(12) + "Born without a year"},
      {&Entries.Deaths, "D07040000 Died without a year", Blanks(12) + "Died without a year"},
      {&Entries.Celebrations, "H07040000 Celebrated yearly", "    Yearly, Celebrated yearly"},
      {&Entries.Religious, "I07040000 Observed yearly", "    Yearly, Observed yearly"},
      {&Entries.Events, "S07040000 Happens yearly", "    Yearly, Happens yearly"},
      {&Entries.Events, "S070400.0 A year of 00.0", "    Yearly, A year of 00.0"},
      {&Entries.Events, "S0704     A year of blanks", "    Yearly, A year of blanks"},
      {&Entries.Events, "S0704abcd A year of letters", "    Yearly, A year of letters"},
      {&Entries.Births, "B0704  44 A year of two blanks and 44", "    In   44 A year of two blanks and 44"},
      {&Entries.Events, "S07040 1  A year of 0, a blank, 1, a blank", "    In 0 1  A year of 0, a blank, 1, a blank"},
      {&Entries.Events, "S0704-300 Before the common era", "    In -300 Before the common era"},
      // A continuation stored as an entry of its own keeps its "C" and is not given "In".
      {&Entries.Events, "S07041999C continued text", "S07041999C continued text"},
      {&Entries.Events, "S07040000C continued text", "S070Yearly,continued text"},
  };
  for (const Case& c : cases) {
    // A new line per case starts from empty tables, so an entry of an earlier case cannot satisfy
    // the search below.
    DisplayLine fresh;
    Fill(*c.table, {c.entry});
    ShowCategories();
    // Headings and separators differ by category, so only the entry line is searched for. Shown
    // adds the colour in front and the line end behind, so a longer line does not match.
    EXPECT_NE(fresh.call.Sent().find(Shown(c.shown)), std::string::npos) << c.entry << "\n" << fresh.call.Sent();
  }
}

TEST_F(ShowCategoriesTest, RisingEventsReverseTheEntryFileCategoriesForTheRestOfTheCall) {
  Fill(Entries.UserBirthdays, {"B0704     Anna Smith", "B0704     Bert Jones"});
  Fill(Entries.Births, {"B07041872 Calvin Coolidge", "B07041927 Neil Simon"});
  Fill(Entries.Events, {"S07041776 First event", "S07041826 Second event", "S07041976 Third event"});
  Fill(Entries.Reminders, {"R07040000 First reminder", "R07040000 Second reminder"});
  ShowCategories();
  EXPECT_TRUE(ReverseOrder);
  // 1776 is below 1976, so the Births, Events and Reminders run from last to first. The users'
  // list keeps its stored order, Anna before Bert.
  EXPECT_EQ(call.Sent(), Heading(" Test Board users born on that date ...") + kCrLf + Shown(Blanks(12) + "Anna Smith") +
                             Shown(Blanks(12) + "Bert Jones") + Shown(Blanks(12)) + kCrLf +
                             Heading(" Other celebrities born on that date ...") + Shown("    In 1927 Neil Simon") +
                             Shown("    In 1872 Calvin Coolidge") + kCrLf +
                             Heading(" Events on this day in history ...") + Shown("    In 1976 Third event") +
                             Shown("    In 1826 Second event") + Shown("    In 1776 First event") + Shown(" ") +
                             Heading(" And remember ...") + Shown("    Second reminder") + Shown("    First reminder") +
                             kCrLf);

  // The next display's Events fall in year, and its categories are still walked backward.
  call.kit.sent.clear();
  // Without this the users and reminders of the first display would be listed again. It leaves
  // ReverseOrder as it is.
  ClearEntryTables();
  Fill(Entries.Births, {"B07051801 Born first", "B07051802 Born second"});
  Fill(Entries.Events, {"S07051990 Later event", "S07051950 Earlier event"});
  ShowCategories();
  EXPECT_TRUE(ReverseOrder);
  EXPECT_EQ(call.Sent(), Heading(" Celebrities born on that date ...") + Shown("    In 1802 Born second") +
                             Shown("    In 1801 Born first") + kCrLf + Heading(" Events on this day in history ...") +
                             Shown("    In 1950 Earlier event") + Shown("    In 1990 Later event") + kClosing);
}

// A full table holds its last entry in slot Count, which is listed like the others.
TEST_F(ShowCategoriesTest, AFullTableShowsTheEntryInItsLastSlot) {
  CategoryTable& births = Entries.Births;
  // The bound is itself a valid slot, so this stores 76 entries, 0 to 75. Fill would not do here:
  // it leaves Count one past the last entry, not on it.
  for (int slot = 0; slot <= kTableBound; ++slot)
    births.Slots.at(slot) = "B07041900 Born in slot " + std::to_string(slot);
  births.Count = kTableBound;
  for (bool reversed : {false, true}) {
    call.kit.sent.clear();
    // Set by hand because the Events table is empty and gives DecideOrder no years to compare.
    ReverseOrder = reversed;
    ShowCategories();
    const std::string first_shown = Shown(reversed ? "    In 1900 Born in slot 75" : "    In 1900 Born in slot 0");
    const std::string last_shown = Shown(reversed ? "    In 1900 Born in slot 0" : "    In 1900 Born in slot 75");
    // Only the first and last entries are compared, since those are where a walk that is off by
    // one slot would show.
    EXPECT_TRUE(call.Sent().starts_with(Heading(" Celebrities born on that date ...") + first_shown)) << reversed;
    EXPECT_TRUE(call.Sent().ends_with(last_shown + kCrLf + kClosing)) << reversed;
  }
}

TEST(OrderDecision, SetsReverseOrderOnlyWhenTheFirstPositiveYearIsBelowTheLast) {
  struct Case {
    const char* name;
    std::initializer_list<std::string> events;
    bool reversed;
  };
  // Only years above zero count, so 0, blanks and -500 are passed over. In the 0.6 case rounding
  // gives 1 against 2; cut down to 0, it would leave a single year and no reversal. Likewise 1700
  // must count although its entry has only 12 characters, or 1900 would stand alone.
  const Case cases[] = {
      {"one entry", {"S07041776 Only event"}, false},
      {"falling years", {"S07041976 Later", "S07041776 Earlier"}, false},
      {"equal years", {"S07041776 One", "S07041776 Two"}, false},
      {"no positive year", {"S07040000 Yearly", "S0704     Blank", "S0704-500 Before"}, false},
      {"rising years", {"S07041776 Earlier", "S07041976 Later"}, true},
      {"years without a year between",
       {"S07040000 Yearly", "S07041800 Earlier", "S07041900 Later", "S07040000 Yearly"},
       true},
      {"a year of 0.6 rounds to 1", {"S07040.6  Nearly one", "S07040002 Two"}, true},
      {"an entry too short to show still counts", {"S07041700 ab", "S07041900 Later shown"}, true},
  };
  for (const Case& c : cases) {
    // Needed for each case: DecideOrder never clears the flag, so after the first rising case the
    // later ones would pass without deciding anything.
    DisplayLine line;
    Fill(Entries.Events, c.events);
    DecideOrder();
    EXPECT_EQ(ReverseOrder, c.reversed) << c.name;
  }
}

TEST(OrderDecision, NeverClearsReverseOrder) {
  DisplayLine line;
  // Has to follow the construction of line, which leaves the flag clear.
  ReverseOrder = true;
  Fill(Entries.Events, {"S07041976 Later", "S07041776 Earlier"});
  DecideOrder();
  EXPECT_TRUE(ReverseOrder);
}

// StopListing found set after an entry line ends the listing and ShowCategories at once.
TEST(ShowCategoriesStop, NothingFollowsTheEntryLineAfterWhichTheStopIsFound) {
  struct Case {
    const char* name;
    bool users;
    std::string sent;
  };
  const Case cases[] = {
      {"in the users' list", true,
       Heading(" Test Board users born on that date ...") + kCrLf + Shown(Blanks(12) + "Anna Smith")},
      {"in an entry-file category", false,
       Heading(" Celebrities born on that date ...") + Shown("    In 1872 Calvin Coolidge")},
  };
  for (const Case& c : cases) {
    DisplayLine line;
    if (c.users) Fill(Entries.UserBirthdays, {"B0704     Anna Smith", "B0704     Bert Jones"});
    // "B0704 Short" has 11 characters and is not shown, and the stop is not noticed at it: the
    // listing goes on to Calvin Coolidge and ends there.
    Fill(Entries.Births, {"B0704 Short", "B07041872 Calvin Coolidge", "B07041927 Neil Simon"});
    Fill(Entries.Reminders, {"R07040000 First reminder"});
    // Set before the call, the flag must survive the start of ShowCategories and does not hold
    // back the first heading, because it is looked at only after a line has been shown.
    Terminal.StopListing = true;
    ShowCategories();
    EXPECT_EQ(line.call.Sent(), c.sent) << c.name;
  }
}

TEST(ShowCategoriesStop, ACategoryOfShortEntriesEndsAfterItsHeading) {
  DisplayLine line;
  // At 12 characters this entry is never shown, yet the filled table is enough for the heading.
  // With no entry line to stop after, the flag takes effect at the end of the category, before the
  // separator and the Events.
  Fill(Entries.Deaths, {"D07041826 Ab"});
  Fill(Entries.Events, {"S07041776 Declaration of Independence"});
  Terminal.StopListing = true;
  ShowCategories();
  EXPECT_EQ(line.call.Sent(), Heading("Notables who died on this date ..."));
}

TEST(ShowCategoriesColor, WithoutColorEveryLineIsLightGrayAndNoSequenceIsSent) {
  DisplayLine line;
  Caller.AnsiColor = false;
  Terminal.ColorSequences = {};
  Fill(Entries.Events, {"S07041776 Declaration of Independence"});
  ShowCategories();
  EXPECT_EQ(line.call.Sent(),
            " Events on this day in history ...\r\n    In 1776 Declaration of Independence\r\n \r\n\r\n");
  EXPECT_EQ(line.call.host.screen.At(1, 2), (Cell{'E', 7, 0}));
  EXPECT_EQ(line.call.host.screen.At(2, 5), (Cell{'I', 7, 0}));
}

}  // namespace
}  // namespace vellorim::testing
