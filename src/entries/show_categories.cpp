#include <optional>
#include <string>
#include <string_view>

#include "core/read_number.h"
#include "core/records.h"
#include "entries/display.h"
#include "entries/entry_columns.h"
#include "entries/entry_line.h"
#include "entries/entry_tables.h"
#include "terminal/output.h"

namespace vellorim {
namespace {

constexpr std::string_view kUserIndent = "            ";
constexpr std::string_view kReminderIndent = "    ";
constexpr std::string_view kWithoutYearAligned = "       ";  // the text then stands under the users' names
constexpr std::string_view kYearly = "Yearly,";

enum class Separator { EmptyLine, BlankLine, None };

struct EntryFileCategory {
  const CategoryTable& table;
  std::string heading;
  // What replaces "In" and the year (columns 5 to 11) of an entry without a year; none for a
  // category whose entries are shown without their year columns.
  std::optional<std::string_view> without_year;
  Separator separator;
};

void SendHeading(std::string_view heading) {
  SetColor(TextColor::Yellow);
  SendLine(heading);
}

void SendSeparator(Separator separator) {
  switch (separator) {
    case Separator::EmptyLine: SendNewLine(); break;
    case Separator::BlankLine: SendEntryLine(" "); break;
    case Separator::None: break;
  }
}

// "    In " and the entry from its year on; an entry whose year reads as zero shows
// `without_year` over "In" and the year, keeping the line's length. A continuation stored
// as an entry of its own has no blank in column 10 and is taken as it stands.
std::string YearForm(const std::string& entry, std::string_view without_year) {
  std::string line = DayFlagOf(entry) == ' ' ? std::string("    In ").append(FromColumn(entry, 6)) : entry;
  if (ReadNumber(ColumnsOf(line, 8, 11)) == 0) {
    size_t start = ColumnOffset(line, 5);
    line.replace(start, ColumnOffset(line, 12) - start, without_year);
  }
  return line;
}

std::string EntryLineOf(const EntryFileCategory& category, const std::string& entry) {
  if (category.without_year) return YearForm(entry, *category.without_year);
  return std::string(kReminderIndent).append(FromColumn(entry, 11));
}

// Every user's line, the empty slot behind the last user included, always in stored order.
// False when the caller stopped the listing.
bool ShowUserBirthdays() {
  const CategoryTable& users = Entries.UserBirthdays;
  SendHeading(" " + Config.BbsName + " users born on that date ...");
  SendNewLine();
  for (int slot = 0; slot <= users.Count; ++slot) {
    SendEntryLine(std::string(kUserIndent).append(FromColumn(users.Slots.at(slot), 11)));
    if (Terminal.StopListing) return false;
  }
  SendSeparator(Separator::EmptyLine);
  return true;
}

// The heading and the entries of one category in the order ReverseOrder gives, then its
// separator. False when the caller stopped the listing.
bool ShowCategory(const EntryFileCategory& category) {
  const CategoryTable& table = category.table;
  SendHeading(category.heading);
  for (int step = 0; step <= table.Count; ++step) {
    const std::string& entry = table.Slots.at(ReverseOrder ? table.Count - step : step);
    if (!HasColumn(entry, kShortestShownEntry)) continue;
    SendEntryLine(EntryLineOf(category, entry));
    if (Terminal.StopListing) break;
  }
  if (Terminal.StopListing) return false;
  SendSeparator(category.separator);
  return true;
}

bool ShowIfAny(const EntryFileCategory& category) { return category.table.Count == 0 || ShowCategory(category); }

}  // namespace

void ShowCategories() {
  if (Entries.UserBirthdays.Count != 0 && !ShowUserBirthdays()) return;
  DecideOrder();
  std::string births_heading = Entries.UserBirthdays.Count == 0 ? " Celebrities born on that date ..."
                                                                 : " Other celebrities born on that date ...";
  const EntryFileCategory categories[] = {
      {Entries.Births, births_heading, kWithoutYearAligned, Separator::EmptyLine},
      {Entries.Deaths, "Notables who died on this date ...", kWithoutYearAligned, Separator::BlankLine},
      {Entries.Celebrations, "Celebrations around the world ...", kYearly, Separator::BlankLine},
      {Entries.Religious, "Religious occasions of note ...", kYearly, Separator::BlankLine},
      {Entries.Events, " Events on this day in history ...", kYearly, Separator::None},
  };
  for (const EntryFileCategory& category : categories) {
    if (!ShowIfAny(category)) return;
  }
  SendEntryLine(" ");
  if (!ShowIfAny({Entries.Reminders, " And remember ...", std::nullopt, Separator::None})) return;
  SendNewLine();
}

}  // namespace vellorim
