#include "entries/show_categories.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/cells.h"
#include "core/charset.h"
#include "core/read_number.h"
#include "core/records.h"
#include "core/utf8.h"
#include "entries/entry_columns.h"
#include "entries/entry_line.h"
#include "terminal/output.h"

namespace vellorim {
namespace {

// Columns are the cells a terminal shows the text in: one per character, two for a wide one,
// so a UTF-8 line breaks where its ASCII twin breaks. On a screen of 80 columns, a text of 79
// or more is broken at its last blank or tab up to column 79; a narrower window moves both
// to one column short of its width.
constexpr size_t kFirstBreakColumn = 13;
// A continuation stands after 12 blanks, under the text of the entry.
constexpr std::string_view kIndentBlanks = "            ";
constexpr size_t kIndent = kIndentBlanks.size();

constexpr std::string_view kBreaks = " \t";  // a blank or a tab

bool IsBreak(char c) { return kBreaks.find(c) != std::string_view::npos; }

// The length in bytes and the cells of the character at the front of a text.
struct Front {
  size_t length;
  size_t cells;
};

Front FrontOf(std::string_view text, Charset charset) {
  if (charset == Charset::Cp437) return {1, 1};
  Utf8Front front = DecodeUtf8Front(text);  // whole: the line is valid UTF-8
  return {front.length, static_cast<size_t>(CellWidth(front.character))};
}

// The text behind `indent` blanks up to the last break column: whether it fills that many
// columns or more, and the offset of its rightmost blank or tab in columns 13 to the last
// (npos: none).
struct Scan {
  bool long_text = false;
  size_t break_offset = std::string_view::npos;
};

Scan ScanForBreak(size_t indent, std::string_view rest, Charset charset, size_t last_break_column) {
  Scan scan;
  size_t column = indent + 1;  // where the next character starts
  for (size_t offset = 0; offset < rest.size() && column <= last_break_column;) {
    Front front = FrontOf(rest.substr(offset), charset);
    if (column >= kFirstBreakColumn && IsBreak(rest[offset])) scan.break_offset = offset;
    column += front.cells;
    offset += front.length;
  }
  scan.long_text = column > last_break_column;
  return scan;
}

void SendPiece(size_t indent, std::string_view text, Charset charset) {
  SetColor(TextColor::LightCyan);
  SendText(std::string(kIndentBlanks.substr(0, indent)).append(text), charset);
  SendNewLine();
}

// The year in columns 6 to 9 of an Events slot, when it is above zero.
std::optional<int32_t> PositiveYear(const std::string& entry) {
  int32_t year = RoundedToNearest(ReadNumber(FieldOf(entry, kYearField)));
  if (year > 0) return year;
  return std::nullopt;
}

constexpr std::string_view kUserIndent = "            ";
constexpr std::string_view kReminderIndent = "    ";
constexpr std::string_view kYearIndent = "    ";
constexpr std::string_view kYearWord = "In ";
// Where the year stands in a line of the year form, behind the indent and "In ".
constexpr size_t kShownYearColumn = kYearIndent.size() + kYearWord.size() + 1;
constexpr EntryField kShownYear{kShownYearColumn, kShownYearColumn + kYearField.last - kYearField.first};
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
// as an entry of its own has no blank for its day flag and is taken as it stands.
std::string YearForm(const std::string& entry, std::string_view without_year) {
  std::string line = DayFlagOf(entry) == ' '
                         ? std::string(kYearIndent).append(kYearWord).append(FromColumn(entry, kYearField.first))
                         : entry;
  if (ReadNumber(FieldOf(line, kShownYear)) == 0) {
    // Columns, not bytes: the year's characters may take several bytes each.
    size_t start = ColumnOffset(line, kYearIndent.size() + 1);
    line.replace(start, ColumnOffset(line, kYearIndent.size() + 1 + without_year.size()) - start, without_year);
  }
  return line;
}

std::string EntryLineOf(const EntryFileCategory& category, const std::string& entry) {
  if (category.without_year) return YearForm(entry, *category.without_year);
  return std::string(kReminderIndent).append(FromColumn(entry, kEntryTextColumn));
}

// Every user's line, the empty slot behind the last user included, always in stored order.
// False when the caller stopped the listing.
bool ShowUserBirthdays() {
  const CategoryTable& users = Entries.UserBirthdays;
  SendHeading(" " + Config.BbsName + " users born on that date ...");
  SendNewLine();
  for (int slot = 0; slot <= users.Count; ++slot) {
    SendEntryLine(std::string(kUserIndent).append(FromColumn(users.Slots.at(slot), kEntryTextColumn)));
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

// The text still to send is `indent` blanks followed by `rest`; it is kept as a view so that
// an entry of any length costs one pass over it. Its pieces keep the character set of the
// whole line, whatever their own bytes look like.
void SendEntryLine(std::string_view text) {
  Charset charset = LineCharset(text);
  size_t last_break_column = static_cast<size_t>(LineWidth()) - 1;
  size_t indent = 0;
  std::string_view rest = text;
  if (rest.starts_with(kIndentBlanks)) {
    indent = kIndent;
    rest.remove_prefix(kIndent);
  }
  for (;;) {
    Scan scan = ScanForBreak(indent, rest, charset, last_break_column);
    if (!scan.long_text || scan.break_offset == std::string_view::npos) break;  // the text goes out whole
    size_t piece = scan.break_offset;
    // The only break in column 13 behind 12 blanks: breaking there would rebuild the same
    // text for ever, so the word behind it goes out whole on its own line.
    if (piece == 0 && indent == kIndent) {
      piece = rest.find_first_of(kBreaks, 1);
      if (piece == std::string_view::npos) break;
    }
    SendPiece(indent, rest.substr(0, piece), charset);
    rest.remove_prefix(piece);
    indent = kIndent;
  }
  if (indent + rest.size() > 0) SendPiece(indent, rest, charset);
}
void DecideOrder() {
  const CategoryTable& events = Entries.Events;
  if (events.Count < 2) return;
  std::optional<int32_t> last_year;
  for (int slot = events.Count; slot >= 0 && !last_year; --slot) last_year = PositiveYear(events.Slots.at(slot));
  std::optional<int32_t> first_year;
  for (int slot = 0; slot <= events.Count && !first_year; ++slot) first_year = PositiveYear(events.Slots.at(slot));
  if (first_year && last_year && *first_year < *last_year) ReverseOrder = true;
}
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
