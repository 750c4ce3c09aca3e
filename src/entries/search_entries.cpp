#include "entries/search_entries.h"

#include <algorithm>
#include <array>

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

void StoreInSlot(std::string& slot, std::string_view line) {
  slot.assign(line);
  if (DayFlagOf(slot) == Date.WeekdayDigit) slot[ColumnOffset(slot, kDayFlagColumn)] = ' ';
}

// Takes the marked lines of an entry file into the tables as the reader finds them. A full
// table keeps its 76th slot for the last entry found beyond the 75th: an entry bound for
// that slot stays where it lies in the reader's block until the block is reused, so that of
// the many a date may have beyond the 75th only the one that remains is copied. Nothing but
// slot 75 is ever written over, and no continuation joins it (Count is 75 at most).
class EntrySink : public MarkedLineSink {
 public:
  bool Take(std::string_view line) override {
    if (!EntryLineApplies(line)) return true;
    if (DayFlagOf(line) == kContinuationFlag && Entries.LastEntryCategory) {
      JoinToLastEntry(Entries.Table(*Entries.LastEntryCategory), line);
      return true;
    }
    // Before any entry of the run, a continuation line is an entry of its own letter.
    if (std::optional<Category> category = CategoryOfLetter(line[kTypeColumn - 1])) Store(*category, line);
    return true;
  }

  void Keep() override {
    for (Category category : kEntryCategories) {
      std::string_view& held = held_[static_cast<size_t>(category)];
      if (held.data() == nullptr) continue;
      StoreInSlot(Entries.Table(category).Slots.at(kTableBound), held);
      held = {};
    }
  }

 private:
  void Store(Category category, std::string_view line) {
    CategoryTable& table = Entries.Table(category);
    if (table.Count == kTableBound) {
      held_[static_cast<size_t>(category)] = line;
    } else {
      StoreInSlot(table.Slots.at(table.Count), line);
      ++table.Count;
    }
    Entries.LastEntryCategory = category;
  }

  std::array<std::string_view, kEntryCategories.size()> held_{};
};

// Takes the birthday lines of the date until the most users are stored.
class BirthdaySink : public MarkedLineSink {
 public:
  bool Take(std::string_view line) override {
    CategoryTable& users = Entries.UserBirthdays;
    if (BirthdayLineApplies(line)) users.Slots.at(users.Count++).assign(line);
    return users.Count < kUserLimit;
  }
  void Keep() override {}
};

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
  if (!file || Entries.UserBirthdays.Count >= kUserLimit) return;
  BirthdaySink sink;
  file->ReadMarkedLines(BirthdayLineMarks(), sink);
}

void ReadEntryFile(std::string_view dos_name) {
  std::optional<TextFileReader> file = OpenEntryFile(dos_name);
  if (!file) return;
  EntrySink sink;
  file->ReadMarkedLines(EntryLineMarks(), sink);
}

void SearchEntries() {
  ClearEntryTables();
  SharedListings one_listing_per_directory;
  ReadUserBirthdays(Config.BirthdayFile);
  ReadEntryFile(Config.LocalFile);
  ReadEntryFile(MonthFileName());
}

}  // namespace vellorim
