#include "entries/search_entries.h"

#include <algorithm>

#include "calendar/calendar.h"
#include "core/ascii.h"
#include "core/records.h"
#include "entries/entry_columns.h"
#include "entries/entry_line.h"
#include "platform/dos_names.h"
#include "platform/text_file.h"

namespace vellorim {
namespace {

constexpr int kUserLimit = 100;

// An entry holds at most what one line may: the continuation text that would take it past
// kLineLimit is cut there and later continuations add nothing, so that the tables stay the
// same size whatever a file holds.
void JoinToLastEntry(CategoryTable& table, std::string_view line) {
  if (table.Count == 0) table.Count = 1;
  std::string& entry = table.Slots.at(table.Count - 1);
  if (entry.size() >= kLineLimit) return;
  std::string_view text = FromColumn(line, kEntryTextColumn).substr(0, kLineLimit - entry.size() - 1);
  entry += ' ';
  entry += text;
}

void StoreEntry(Category category, std::string_view line) {
  CategoryTable& table = Entries.Table(category);
  std::string& slot = table.Slots.at(table.Count);
  slot.assign(line);
  if (DayFlagOf(slot) == Date.WeekdayDigit) slot[ColumnOffset(slot, kDayFlagColumn)] = ' ';
  // A full table keeps its 76th slot for the last entry found beyond the 75th: Count is set
  // back before the next line is looked at.
  if (++table.Count > kTableBound) table.Count = kTableBound;
  Entries.LastEntryCategory = category;
}

void TakeLine(std::string_view line) {
  if (DayFlagOf(line) == kContinuationFlag && Entries.LastEntryCategory) {
    JoinToLastEntry(Entries.Table(*Entries.LastEntryCategory), line);
    return;
  }
  // Before any entry of the run, a continuation line is an entry of its own letter.
  if (std::optional<Category> category = CategoryOfLetter(line[kTypeColumn - 1])) StoreEntry(*category, line);
}

}  // namespace

std::string MonthFileName() {
  // The data directory keeps its case: a Linux one is matched exactly.
  std::string_view prefix = Config.MonthFilePrefix;
  size_t directory = Config.MonthFilePrefix.starts_with(Config.DataPath) ? Config.DataPath.size() : 0;
  return std::string(prefix.substr(0, directory)) +
         UpperCasedAscii(std::string(prefix.substr(directory)) + Date.MonthName.substr(0, 3));
}

// The presence test and the opening share one lookup: the name found is the file opened.
std::optional<TextFileReader> OpenEntryFile(std::string_view dos_name) {
  std::optional<std::string> path = FindDosFile(dos_name);
  if (!path) return std::nullopt;
  return OpenTextFile(*path);
}

void ClearEntryTables() {
  auto clear = [](CategoryTable& table) {
    std::fill(table.Slots.begin(), table.Slots.end(), std::string());
    table.Count = 0;
  };
  clear(Entries.UserBirthdays);
  for (Category category : kEntryCategories) clear(Entries.Table(category));
}
void ReadUserBirthdays(std::string_view dos_name) {
  std::optional<TextFileReader> file = OpenEntryFile(dos_name);
  if (!file) return;
  CategoryTable& users = Entries.UserBirthdays;
  const LineMarks marks = BirthdayLineMarks();
  std::string_view line;
  while (users.Count < kUserLimit && file->NextLine(line, marks, BirthdayLineApplies)) {
    if (!BirthdayLineApplies(line)) continue;
    users.Slots.at(users.Count).assign(line);
    ++users.Count;
  }
}
void ReadEntryFile(std::string_view dos_name) {
  std::optional<TextFileReader> file = OpenEntryFile(dos_name);
  if (!file) return;
  const LineMarks marks = EntryLineMarks();
  std::string_view line;
  while (file->NextLine(line, marks, EntryColumnsApply)) {
    if (EntryLineApplies(line)) TakeLine(line);
  }
}

void SearchEntries() {
  ClearEntryTables();
  SharedListings one_listing_per_directory;
  ReadUserBirthdays(Config.BirthdayFile);
  ReadEntryFile(Config.LocalFile);
  ReadEntryFile(MonthFileName());
}

}  // namespace vellorim
