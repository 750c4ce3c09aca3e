// How the three files combine into the tables, the table limits and continuation lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "control/read_config.h"
#include "core/records.h"
#include "entries/entry_search.h"
#include "entries/search_entries.h"
#include "support/call_harness.h"

namespace vellorim::testing {
namespace {

using Texts = std::vector<std::string>;

// count lines "<prefix> NN" with NN from 1, each ended by CR LF.
std::string NumberedLines(const std::string& prefix, int count) {
  // For the prefix "B07041900 Person" and a count of 2 this gives "B07041900 Person 001" and
  // "B07041900 Person 002". The number shows in a full table which lines were kept.
  std::string text;
  for (int n = 1; n <= count; ++n) {
    char number[8];
    std::snprintf(number, sizeof number, "%03d", n);
    text += prefix + " " + number + "\r\n";
  }
  return text;
}

// Missing entry files are no failure; the search just finds nothing.
TEST(SearchEntries, NoFilesLeaveEveryTableEmpty) {
  EntrySearch search;
  search.On(7, 4);
  EXPECT_EQ(Found(), Texts{});
  for (const CategoryTable* table : {&Entries.UserBirthdays, &Entries.Births, &Entries.Events}) {
    EXPECT_EQ(table->Count, 0);
  }
}

// The local file's births stand before the month file's, and "Same" is in both files and listed
// twice, so equal texts are not merged.
TEST(SearchEntries, LocalEntriesComeFirstAndBothFilesCount) {
  EntrySearch search;
  search.call.WriteFile("MIRAL.LCL", CrLfLines({"B07041900 Same", "S07041776 Local event", "B07051900 Tomorrow"}));
  search.call.WriteFile("MIRAL.JUL", CrLfLines({"B07041800 Month first", "B07041900 Same"}));
  search.On(7, 4);
  EXPECT_EQ(Found(), (Texts{"Births: B07041900 Same", "Births: B07041800 Month first", "Births: B07041900 Same",
                            "Events: S07041776 Local event"}));
}

// The presence test and the opening of each file share one lookup, and the three files of a
// search share one listing of each directory on the data path.
TEST(SearchEntries, ListsEachDirectoryOncePerSearch) {
  EntrySearch search;
  search.call.host.environment["VELLORIM_DRIVE_C"] = search.call.root;
  Config.DataPath = "C:\\SRV\\DATA\\";
  Config.BirthdayFile = Config.DataPath + "MIRAL.BIR";
  Config.LocalFile = Config.DataPath + "MIRAL.LCL";
  Config.MonthFilePrefix = Config.DataPath + "MIRAL.";
  for (const char* name : {"srv/data/miral.bir", "srv/data/MIRAL.LCL", "srv/data/Miral.Jul"}) {
    search.call.WriteFile(name, CrLfLines({"B07041900 Found"}));
  }
  search.On(7, 4);
  EXPECT_EQ(Found(), (Texts{"Users: B07041900 Found", "Births: B07041900 Found", "Births: B07041900 Found"}));
  const std::string root = search.call.root;
  EXPECT_EQ(search.call.host.listings,
            (std::map<std::string, int>{{root, 1}, {root + "/srv", 1}, {root + "/srv/data", 1}}));
  search.On(7, 5);
  EXPECT_EQ(search.call.host.listings[root + "/srv/data"], 2);
}

TEST(SearchEntries, LineOfAnotherMonthIsUsedOnlyFromTheLocalFile) {
  EntrySearch search;
  search.call.WriteFile("MIRAL.JUL", CrLfLines({"S08011900 August"}));
  // On 1 August the search wants the AUG file, which does not exist. On 1 July it does read the
  // JUL file, but the line's own date does not match.
  search.On(8, 1);
  EXPECT_EQ(Found(), Texts{});
  search.On(7, 1);
  EXPECT_EQ(Found(), Texts{});
  search.call.WriteFile("MIRAL.LCL", CrLfLines({"S08011900 August"}));
  search.On(8, 1);
  EXPECT_EQ(Found(), Texts{"Events: S08011900 August"});
}

TEST(SearchEntries, EachMonthReadsItsOwnFile) {
  EntrySearch search;
  const char* names[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  for (int month = 1; month <= 12; ++month) {
    char line[32];
    std::snprintf(line, sizeof line, "S%02d011900 %s", month, names[month - 1]);
    search.call.WriteFile(std::string("miral.") + names[month - 1], CrLfLines({line}));
  }
  for (int month = 1; month <= 12; ++month) {
    SCOPED_TRACE(names[month - 1]);
    search.On(month, 1);
    // Exactly one event shows that no other month's file was read along with the right one.
    ASSERT_EQ(Listed(Entries.Events).size(), 1u);
    // Ten characters of key, year and day flag come before the text, so "S01011900 JAN" leaves
    // "JAN".
    EXPECT_EQ(Listed(Entries.Events)[0].substr(10), names[month - 1]);
  }
}

TEST(SearchEntries, BirthdayLinesAndEntryLinesFeedTheirOwnTables) {
  EntrySearch search;
  search.call.WriteFile("MIRAL.BIR",
                        CrLfLines({"B0704xxxxxAnna Smith", "B0704     Bob", "b0704     lower", "S0704     Not a user",
                                   "B0705     Tomorrow", "B0704abcd5Carl keeps his column 10", "B0704"}));
  search.call.WriteFile("MIRAL.LCL", CrLfLines({"B07041900 Born"}));
  search.On(7, 4);  // a Thursday (5) in 2024
  EXPECT_EQ(Found(), (Texts{"Users: B0704xxxxxAnna Smith", "Users: B0704     Bob",
                            "Users: B0704abcd5Carl keeps his column 10", "Users: B0704", "Births: B07041900 Born"}));
}

TEST(SearchEntries, FilesAreFoundInTheDataDirectoryWhateverTheirCase) {
  EntrySearch search;
  search.call.host.environment["VELLORIM_DRIVE_C"] = search.call.root;
  search.call.WriteFile("Data/miral.bir", CrLfLines({"B0704     Anna"}));
  search.call.WriteFile("Data/Miral.Lcl", CrLfLines({"S07041776 Local"}));
  // The month file's name is upper-cased, so of two that differ in case the upper-case one is read.
  search.call.WriteFile("Data/miral.jul", CrLfLines({"S07041776 Lower-case file"}));
  search.call.WriteFile("Data/MIRAL.JUL", CrLfLines({"S07041776 Upper-case file"}));
  // This file lies in the root, outside the configured data directory, and must not be read.
  search.call.WriteFile("MIRAL.LCL", CrLfLines({"S07041776 Door directory"}));
  Config.DataPath = "c:\\data\\";
  Config.MonthFilePrefix = "c:\\data\\miral.";
  Config.BirthdayFile = "c:\\data\\miral.bir";
  Config.LocalFile = "c:\\data\\miral.lcl";
  search.On(7, 4);
  EXPECT_EQ(Found(), (Texts{"Users: B0704     Anna", "Events: S07041776 Local", "Events: S07041776 Upper-case file"}));
}

// The 80 entries are 40 local ones and 40 of the month. The first 75 fill slots 0 to 74, so slot
// 74 holds month entry 35. Each later one overwrites slot 75 while Count stays at 75, which leaves
// month entry 40 there.
TEST(SearchEntries, EightyEntriesKeepTheFirst75AndTheLast) {
  EntrySearch search;
  search.call.WriteFile("MIRAL.LCL", NumberedLines("B07041900 Person", 40));
  search.call.WriteFile("MIRAL.JUL", NumberedLines("B07041900 Month", 40));
  search.On(7, 4);
  EXPECT_EQ(Entries.Births.Count, 75);
  EXPECT_EQ(Entries.Births.Slots[0], "B07041900 Person 001");
  EXPECT_EQ(Entries.Births.Slots[39], "B07041900 Person 040");
  EXPECT_EQ(Entries.Births.Slots[74], "B07041900 Month 035");
  EXPECT_EQ(Entries.Births.Slots[75], "B07041900 Month 040");
  EXPECT_EQ(Entries.Deaths.Count, 0);
}

// The last of the entries beyond the 75th stays where the reader found it until the reader
// reuses its block: it must still be the one shown when blocks of other lines follow it, on
// a weekday digit too.
TEST(SearchEntries, TheLastEntryBeyondThe75thOutlivesTheBlockItWasFoundIn) {
  EntrySearch search;  // 4 July 2024 is a Thursday (5)
  std::string other_days = NumberedLines("S07051900 Elsewhere, a line of the usual length for an entry file", 12'000);
  search.call.WriteFile("MIRAL.JUL", NumberedLines("B07041900 Month", 79) + "B070419005Last\r\n" + other_days +
                                         other_days + "D07041900 After\r\n");
  search.On(7, 4);
  EXPECT_EQ(Entries.Births.Count, 75);
  EXPECT_EQ(Entries.Births.Slots[74], "B07041900 Month 075");
  EXPECT_EQ(Entries.Births.Slots[75], "B07041900 Last");
  EXPECT_EQ(Listed(Entries.Deaths), (Texts{"D07041900 After"}));
}

// The 76th entry goes to slot 75 without raising Count, and a continuation joins the slot at Count
// - 1. So "more" is added to person 075 and not to the line directly before it in the file.
TEST(SearchEntries, ContinuationAfterThe76thEntryJoinsSlot74) {
  EntrySearch search;
  search.call.WriteFile("MIRAL.LCL", NumberedLines("B07041900 Person", 76) + "B07041900Cmore\r\n");
  search.On(7, 4);
  EXPECT_EQ(Entries.Births.Count, 75);
  EXPECT_EQ(Entries.Births.Slots[74], "B07041900 Person 075 more");
  EXPECT_EQ(Entries.Births.Slots[75], "B07041900 Person 076");
}

TEST(SearchEntries, ContinuationJoinsTheEntryAddedLastWhateverItsOwnLetter) {
  EntrySearch search;  // 4 July 2024 is a Thursday (5)
  search.call.WriteFile("MIRAL.LCL",
                        CrLfLines({"S07041776 Declaration", "S070417761Sunday only", "S07041776Csigned",
                                   "S07051776Cnot today", "x07041776Cby many", "B07041776Cin Philadelphia"}));
  search.On(7, 4);
  EXPECT_EQ(Found(), Texts{"Events: S07041776 Declaration signed by many in Philadelphia"});
}

// The table added to last is remembered from the local file to the month file. Jefferson was the
// local file's last entry, so the month's first line joins him although its letter is S, and Anna
// from the birthday file does not come between.
TEST(SearchEntries, ContinuationCarriesFromTheLocalFileToTheMonthFile) {
  EntrySearch search;
  search.call.WriteFile("MIRAL.LCL", CrLfLines({"S07041776 Event", "D07041826 Jefferson"}));
  search.call.WriteFile("MIRAL.BIR", CrLfLines({"B0704     Anna"}));
  search.call.WriteFile("MIRAL.JUL", CrLfLines({"S07041826Cand Adams", "B07041900 Born"}));
  search.On(7, 4);
  EXPECT_EQ(Found(), (Texts{"Users: B0704     Anna", "Births: B07041900 Born", "Deaths: D07041826 Jefferson and Adams",
                            "Events: S07041776 Event"}));
}

// The table added to last is remembered between searches too, while its contents are cleared. On 5
// July "alone" comes before any new entry and so goes to Deaths, where it joins an empty text;
// that is why the stored entry begins with a blank.
TEST(SearchEntries, ContinuationFirstInALaterSearchJoinsTheEmptiedTable) {
  EntrySearch search;
  search.call.WriteFile("MIRAL.JUL", CrLfLines({"D07041826 Jefferson", "B07051900Calone", "B07051900 Born"}));
  search.On(7, 4);
  EXPECT_EQ(Found(), Texts{"Deaths: D07041826 Jefferson"});
  search.On(7, 5);
  EXPECT_EQ(Found(), (Texts{"Births: B07051900 Born", "Deaths:  alone"}));
}

TEST(SearchEntries, ContinuationBeforeAnyEntryOfTheRunIsAnEntryOfItsOwn) {
  EntrySearch search;
  search.call.WriteFile("MIRAL.LCL", CrLfLines({"x07041900Cno table", "S07041900Cfirst of all", "B07041900Cjoins it"}));
  search.On(7, 4);
  EXPECT_EQ(Found(), Texts{"Events: S07041900Cfirst of all joins it"});
}

// An entry holds one line's worth at most: continuations past 64 KiB are cut at the bound
// and then dropped, whichever slot they join.
TEST(SearchEntries, AnEntryStopsGrowingAtTheLineBound) {
  EntrySearch search;
  const std::string piece(1000, 'x');
  std::string file = "S07041776 Start\r\n";
  // Each continuation adds a blank and 1,000 characters. The 15 bytes of the first line and 65
  // continuations make 65,080, so 456 bytes of the 66th still fit and the rest is dropped.
  for (int n = 0; n < 80; ++n) file += "S07041776C" + piece + "\r\n";
  // With 76 persons Births is past its limit, so the second run of continuations grows slot 74 and
  // must leave slot 75 alone.
  file += NumberedLines("B07041900 Person", 76);
  for (int n = 0; n < 80; ++n) file += "B07041900C" + piece + "\r\n";
  file += "D07041900 After\r\n";
  search.call.WriteFile("MIRAL.LCL", file);
  search.On(7, 4);
  for (const std::string* entry : {&Entries.Events.Slots[0], &Entries.Births.Slots[74]}) {
    EXPECT_EQ(entry->size(), 64u * 1024);
    EXPECT_EQ(entry->substr(entry->size() - 3), "xxx");
  }
  EXPECT_TRUE(Entries.Events.Slots[0].starts_with("S07041776 Start " + piece + " " + piece));
  EXPECT_EQ(Entries.Births.Slots[75], "B07041900 Person 076");
  // A full entry does not stop the reading; later lines are still stored.
  EXPECT_EQ(Listed(Entries.Deaths), Texts{"D07041900 After"});
}

// With 80 persons slot 75 is filled as well. Count would hide an old text there, so the slot is
// checked by itself after the second search.
TEST(SearchEntries, EverySearchStartsFromEmptyTables) {
  EntrySearch search;
  search.call.WriteFile("MIRAL.BIR", NumberedLines("B0704     User", 3));
  search.call.WriteFile("MIRAL.LCL", NumberedLines("B07041900 Person", 80));
  search.On(7, 4);
  search.On(7, 5);
  EXPECT_EQ(Found(), Texts{});
  EXPECT_EQ(Entries.Births.Slots[75], "");
  EXPECT_EQ(Entries.UserBirthdays.Count, 0);
}

// Unlike the other tables, this one does not let later lines overwrite a last slot: users 101 to
// 105 leave no trace.
TEST(SearchEntries, BirthdayReadingStopsAtTheHundredthUser) {
  EntrySearch search;
  search.call.WriteFile("MIRAL.BIR", NumberedLines("B0704     User", 105));
  search.On(7, 4);
  ASSERT_EQ(Entries.UserBirthdays.Count, 100);
  EXPECT_EQ(Entries.UserBirthdays.Slots[0], "B0704     User 001");
  EXPECT_EQ(Entries.UserBirthdays.Slots[99], "B0704     User 100");
  // The display shows slots 0 to Count, so the slot behind the last user is there, empty.
  EXPECT_EQ(Entries.UserBirthdays.Slots.at(100), "");
}

}  // namespace
}  // namespace vellorim::testing
