// vellorim-data check: every line of the entry files that the door can never show, and why.
// Whether a line applies is decided by the door's own rule, tried on every date the file
// can hold and every weekday that date can fall on; the reasons only explain the decision.
#include "check_entries.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/calendar.h"
#include "check_setup.h"
#include "control/read_config.h"
#include "core/charset.h"
#include "core/read_number.h"
#include "core/records.h"
#include "core/utf8.h"
#include "counted.h"
#include "data_directory.h"
#include "entries/entry_columns.h"
#include "entries/entry_line.h"
#include "entries/show_categories.h"
#include "month_files.h"
#include "tool_error.h"

namespace vellorim::tool {
namespace {

using Rule = bool (*)(std::string_view);

constexpr size_t kShortestEntryLine = kDayFlagColumn;
constexpr size_t kShortestBirthdayLine = kDateKeyField.last;
const std::vector<int> kAllMonths = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// Bytes outside printable ASCII as \xNN, so that no file content acts on the terminal.
std::string Printable(std::string_view text) {
  std::string shown;
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F) {
      shown += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      shown += escaped;
    }
  }
  return shown;
}

std::string Quoted(std::string_view text) { return "\"" + Printable(text) + "\""; }

// "B, D, H, I, R, S".
std::string LetterList() {
  std::string list;
  for (const CategoryLetter& category : kCategoryLetters) {
    if (!list.empty()) list += ", ";
    list += category.letter;
  }
  return list;
}

// The line with text written over the columns from first on, lengthened with blanks if needed.
std::string WithColumns(std::string line, size_t first, std::string_view text) {
  if (line.size() < first - 1 + text.size()) line.resize(first - 1 + text.size(), ' ');
  return line.replace(first - 1, text.size(), text);
}

// A date key MMDD as the caller types it, MM/DD.
std::string Slashed(std::string_view key) { return std::string(key.substr(0, 2)) + "/" + std::string(key.substr(2)); }

// Sets Date to every day of the months on every weekday in turn, until visit says stop.
void ForEachDate(const std::vector<int>& months, const std::function<bool()>& visit) {
  for (int month : months) {
    for (int day = 1; day <= DaysInMonth(month); ++day) {
      DescribeDate(month, day);
      for (char digit = '1'; digit <= '7'; ++digit) {
        Date.WeekdayDigit = digit;
        if (visit()) return;
      }
    }
  }
}

bool AppliesSomewhere(const std::string& line, const std::vector<int>& months, Rule rule) {
  bool applies = false;
  ForEachDate(months, [&] { return applies = rule(line); });
  return applies;
}

// Which field keeps a line from applying: the first change of one field, in column order,
// after which the door's rule takes it.
std::string WhyNeverApplies(const std::string& line, const EntryFile& file, Rule rule) {
  std::string month(FieldOf(line, kMonthField));
  if (file.month != 0 && AppliesSomewhere(line, kAllMonths, rule)) {
    return "month " + month + " belongs in " + MonthFileBaseName(RoundedToNearest(ReadNumber(month)));
  }
  std::string blank_flag = file.birthdays ? line : WithColumns(line, kDayFlagColumn, " ");
  if (!file.birthdays && AppliesSomewhere(blank_flag, kAllMonths, rule)) {
    return "day flag " + Quoted(ColumnsOf(line, kDayFlagColumn, kDayFlagColumn)) +
           " in column 10 is none of blank, 1 to 7, C";
  }
  std::string first_day = WithColumns(blank_flag, kDayField.first, "01");
  if (AppliesSomewhere(first_day, kAllMonths, rule)) {
    return "day " + Quoted(FieldOf(line, kDayField)) + " is outside month " + month;
  }
  if (AppliesSomewhere(WithColumns(first_day, kMonthField.first, "01"), kAllMonths, rule)) {
    return "month " + Quoted(month) + " in columns 2-3 is none of 01 to 12";
  }
  return "applies to no date";
}

// What the door makes of each line of an entry file over all the dates it can hold.
struct LineFinding {
  bool applies = false;
  bool shown = false;                   // an entry that, continuations joined, is long enough
  std::optional<std::string> orphaned;  // a continuation whose entry is not there on some date
};

std::string OrphanReason(std::optional<size_t> entry_line) {
  if (!entry_line) return "continuation with nothing before it";
  return "continuation with nothing before it on " + Slashed(Date.DateKey) + " when line " +
         std::to_string(*entry_line + 1) + " does not apply";
}

// Walks the file for every date as a search does: each line that is no continuation starts
// an entry, stored when it applies and has a category letter; continuations join it.
std::vector<LineFinding> FollowEntryFile(const std::vector<std::string>& lines, const std::vector<int>& months) {
  std::vector<LineFinding> findings(lines.size());
  ForEachDate(months, [&] {
    std::optional<size_t> entry;
    bool stored = false;
    size_t length = 0;
    auto finish = [&] {
      if (entry && stored && length >= kShortestShownEntry) findings[*entry].shown = true;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      bool continuation = IsContinuationLine(line);
      bool applies = EntryLineApplies(line);
      if (!continuation) {
        finish();
        entry = i;
        stored = applies && CategoryOfLetter(line[kTypeColumn - 1]);
        length = ColumnCount(line);
      }
      if (!applies) continue;
      findings[i].applies = true;
      if (!continuation) continue;
      if (stored) {
        length += 1 + ColumnCount(FromColumn(line, kEntryTextColumn));
      } else if (!findings[i].orphaned) {
        findings[i].orphaned = OrphanReason(entry);
      }
    }
    finish();
    return false;
  });
  return findings;
}

// A reminder range whose end lies before its start: the door shows it on its start date alone.
std::optional<std::string> ReversedRange(std::string_view line) {
  if (line[kTypeColumn - 1] != kReminderLetter || FieldOf(line, kDayField) == "00") return std::nullopt;
  int32_t end = RoundedToNearest(ReadNumber(FieldOf(line, kYearField)));
  int32_t start = RoundedToNearest(ReadNumber(FieldOf(line, kDateKeyField)));
  if (end < 1 || end >= start) return std::nullopt;
  std::string_view key = FieldOf(line, kDateKeyField);
  return "reminder range ends " + Printable(FieldOf(line, kYearField)) + " before it starts " + std::string(key) +
         ": shown on " + Slashed(key) + " only";
}

std::optional<std::string> EntryLineFault(const std::string& line, const LineFinding& finding, const EntryFile& file) {
  if (!HasColumn(line, kShortestEntryLine)) return "shorter than " + std::to_string(kShortestEntryLine) + " characters";
  bool continuation = IsContinuationLine(line);
  if (!continuation && !CategoryOfLetter(line[kTypeColumn - 1])) {
    return "letter " + Quoted(line.substr(0, 1)) + " in column 1 is none of " + LetterList();
  }
  if (!finding.applies) return WhyNeverApplies(line, file, EntryLineApplies);
  if (std::optional<std::string> range = ReversedRange(line)) return range;
  if (continuation) return finding.orphaned;
  if (!finding.shown) return "entry shorter than " + std::to_string(kShortestShownEntry) + " characters is never shown";
  return std::nullopt;
}

// The first control character of a line (ESC begins every escape sequence), as \xNN: a C0
// control or DEL, or in a UTF-8 line a C1 control.
std::optional<std::string> FirstControl(std::string_view line) {
  bool utf8 = IsUtf8Line(line);
  while (!line.empty()) {
    Utf8Front front = DecodeUtf8Front(line);
    size_t length = utf8 ? front.length : 1;
    auto first = static_cast<unsigned char>(line[0]);
    bool c1 = utf8 && front.character >= 0x80 && front.character < 0xA0;
    if (first < 0x20 || first == 0x7F || c1) return Printable(line.substr(0, length));
    line.remove_prefix(length);
  }
  return std::nullopt;
}

std::optional<std::string> BirthdayLineFault(const std::string& line, const EntryFile& file) {
  if (line.empty() || line[kTypeColumn - 1] != kBirthLetter) return "birthday line without \"B\" in column 1";
  if (!HasColumn(line, kShortestBirthdayLine)) {
    return "shorter than " + std::to_string(kShortestBirthdayLine) + " characters";
  }
  if (!AppliesSomewhere(line, kAllMonths, BirthdayLineApplies)) return WhyNeverApplies(line, file, BirthdayLineApplies);
  if (std::optional<std::string> control = FirstControl(line)) {
    return "name holds the control character " + *control + ", which reaches every caller's terminal as it stands";
  }
  return std::nullopt;
}

// Prints the faults of one file; gives its summary line.
std::string CheckFile(const DataDirectory& directory, const EntryFile& file, int& faults) {
  std::string path = directory.PathOf(file.dos_name);
  std::optional<std::vector<std::string>> lines = directory.ReadLines(file.dos_name);
  if (!lines) return path + ": not present";
  std::vector<LineFinding> findings;
  if (!file.birthdays) findings = FollowEntryFile(*lines, file.month != 0 ? std::vector<int>{file.month} : kAllMonths);
  int listed = 0;
  for (size_t i = 0; i < lines->size(); ++i) {
    std::optional<std::string> fault =
        file.birthdays ? BirthdayLineFault((*lines)[i], file) : EntryLineFault((*lines)[i], findings[i], file);
    if (!fault) continue;
    std::printf("%s:%zu: %s\n", path.c_str(), i + 1, fault->c_str());
    ++listed;
  }
  faults += listed;
  return path + ": " + Counted(lines->size(), "line") + ", " +
         (listed == 0 ? "no faults" : std::to_string(listed) + " with faults");
}

}  // namespace

int RunCheck(const Arguments& arguments) {
  std::optional<std::string> door, user, directory;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--door" || arguments[i] == "--as") {
      bool door_option = arguments[i] == "--door";
      if (i + 1 == arguments.size())
        throw UsageError(arguments[i] + (door_option ? " needs a directory" : " needs a user"));
      (door_option ? door : user) = arguments[++i];
    } else if (arguments[i].starts_with("-")) {
      throw UsageError("unknown option " + arguments[i]);
    } else if (directory) {
      throw UsageError("check takes one directory at most");
    } else {
      directory = arguments[i];
    }
  }
  // The whole set-up from the door's directory; with only a data directory named, its
  // entry files alone.
  if (door && chdir(door->c_str()) != 0) {
    throw ToolError("cannot enter the door's directory " + *door + ": " + SystemMessage(errno));
  }
  int faults = 0;
  if (door || (!directory && access(kConfigFileName, F_OK) == 0)) {
    ToolHost host;
    RecordingKit kit;
    PrepareDoorRecords(host, kit, kAnyLeapYear);
    bool stop = false;
    std::unique_ptr<char, decltype(&std::free)> here(getcwd(nullptr, 0), &std::free);
    faults += CheckSetup(here ? here.get() : ".", user, stop);
    if (stop) return 1;
  }
  DoorSession session(kAnyLeapYear, directory);
  std::vector<std::string> summaries;
  for (const EntryFile& file : session.directory.EntryFiles()) {
    summaries.push_back(CheckFile(session.directory, file, faults));
  }
  for (const std::string& summary : summaries) std::printf("%s\n", summary.c_str());
  return faults > 0 ? 1 : 0;
}

}  // namespace vellorim::tool
