// What a display must hold, found without the door: the entry-file rules as an operator reads
// them, applied to a month file one line at a time, and the display checked against them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vellorim::bench {

// The texts (column 11 on, continuations joined after a blank) of the entries that a search
// of one month file for a date keeps, each category in file order: "B", "D", "H", "I", "R",
// "S". weekday_digit is the date's weekday, 1 Sunday to 7 Saturday, in the system year.
using ExpectedEntries = std::vector<std::vector<std::string>>;
ExpectedEntries EntriesFor(const std::string& month_file, int month, int day, int weekday_digit);

// The weekday digit of a date in this year, as the door takes it.
int WeekdayDigitThisYear(int month, int day);

// Whether what the caller received holds every entry, each category's in order; colour
// sequences and bytes beyond ASCII are left out (the caller gets those letters in its own
// character set), and every run of blanks and line ends is taken as one blank, as the
// display breaks long texts at blanks.
bool HoldsEntries(std::string_view received, const ExpectedEntries& entries);

}  // namespace vellorim::bench
