#include "calendar/calendar.h"
#include "entries/entry_columns.h"
#include "entries/entry_files.h"
#include "entries/entry_line.h"
#include "entries/entry_tables.h"
#include "platform/text_file.h"

namespace vellorim {
namespace {

// An entry holds at most what one line may: the continuation text that would take it past
// kLineBound is cut there and later continuations add nothing, so that the tables stay the
// same size whatever a file holds.
void JoinToLastEntry(CategoryTable& table, std::string_view line) {
  if (table.Count == 0) table.Count = 1;
  std::string& entry = table.Slots.at(table.Count - 1);
  if (entry.size() >= kLineBound) return;
  std::string_view text = FromColumn(line, kEntryTextColumn).substr(0, kLineBound - entry.size() - 1);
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
  if (std::optional<Category> category = CategoryOfLetter(line[0])) StoreEntry(*category, line);
}

}  // namespace

void ReadEntryFile(std::string_view dos_name) {
  std::optional<TextFileReader> file = OpenEntryFile(dos_name);
  if (!file) return;
  const LineMarks marks = EntryLineMarks();
  std::string_view line;
  while (file->NextLine(line, marks, EntryColumnsApply)) {
    if (EntryLineApplies(line)) TakeLine(line);
  }
}

}  // namespace vellorim
