#include "calendar_source.h"

#include <algorithm>
#include <optional>

#include "calendar/calendar.h"
#include "core/ascii.h"
#include "core/read_number.h"
#include "core/trim.h"
#include "entries/entry_line.h"
#include "file_system.h"
#include "platform/text_file.h"

namespace vellorim::tool {
namespace {

constexpr const char* kMonthNames[] = {"january", "february", "march",     "april",   "may",      "june",
                                       "july",    "august",   "september", "october", "november", "december"};
constexpr const char* kWeekdayNames[] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};
constexpr const char* kOrdinalNames[] = {"first", "second", "third", "fourth", "fifth"};
// Dates of the sky or of other calendars, which move against the days of the year.
constexpr const char* kMovingDates[] = {"marequinox", "junsolstice", "sepequinox", "decsolstice", "chinesenewyear"};
constexpr const char* kMoonDates[] = {"newmoon", "fullmoon"};
constexpr size_t kShortestName = 3;
constexpr int kOrdinalBound = 5;
constexpr int kFirstFromTheEnd = -4;

std::string_view Trimmed(std::string_view text) { return WithoutBlanksAround(text, " \t\r"); }

// Takes /* */ comments out of a line; a comment may go on over lines, so whether one is open
// carries from line to line. Each line keeps its place.
class CommentFilter {
 public:
  std::string Filter(std::string_view line) {
    std::string kept;
    for (size_t i = 0; i < line.size(); ++i) {
      if (!in_comment_ && line.substr(i, 2) == "/*") {
        in_comment_ = true;
        ++i;
      } else if (in_comment_ && line.substr(i, 2) == "*/") {
        in_comment_ = false;
        ++i;
      } else if (!in_comment_) {
        kept += line[i];
      }
    }
    return kept;
  }

 private:
  bool in_comment_ = false;
};

// A day, month or week number: one or two decimal digits.
std::optional<int> SmallNumber(std::string_view text) {
  if (text.size() > 2) return std::nullopt;
  return ReadDecimalDigits(text);
}

// A signed number such as "+4" or "-1".
std::optional<int> SignedNumber(std::string_view text) {
  if (text.empty() || (text[0] != '+' && text[0] != '-')) return std::nullopt;
  std::optional<int> value = SmallNumber(text.substr(1));
  if (!value) return std::nullopt;
  return text[0] == '-' ? -*value : *value;
}

// The month a name (three letters at least, "Sept" too) or a number names.
std::optional<int> MonthByName(std::string_view token) {
  for (int month = 1; month <= 12; ++month) {
    if (token.size() >= kShortestName && std::string_view(kMonthNames[month - 1]).starts_with(token)) return month;
  }
  return std::nullopt;
}

std::optional<int> MonthOf(std::string_view token) {
  std::optional<int> month = SmallNumber(token);
  if (!month) return MonthByName(token);
  if (*month < 1 || *month > 12) return std::nullopt;
  return month;
}

CalendarDate DayDate(int month, int day) {
  if (day < 1 || day > DaysInMonth(month)) return Unkept::Unreadable;
  return DayOfMonth{month, day};
}

// A weekday's full name or its first three letters at the start of a text; the rest follows.
std::optional<int> TakeWeekday(std::string_view& text) {
  for (size_t length : {size_t{0}, kShortestName}) {
    for (int weekday = 1; weekday <= 7; ++weekday) {
      std::string_view name = kWeekdayNames[weekday - 1];
      if (length != 0) name = name.substr(0, length);
      if (!text.starts_with(name)) continue;
      text.remove_prefix(name.size());
      return weekday;
    }
  }
  return std::nullopt;
}

std::optional<int> TakeOrdinal(std::string_view& text) {
  if (text.starts_with("last")) {
    text.remove_prefix(4);
    return -1;
  }
  for (int ordinal = 1; ordinal <= kOrdinalBound; ++ordinal) {
    if (!text.starts_with(kOrdinalNames[ordinal - 1])) continue;
    text.remove_prefix(std::string_view(kOrdinalNames[ordinal - 1]).size());
    return ordinal;
  }
  if (text.size() < 2) return std::nullopt;
  std::optional<int> ordinal = SignedNumber(text.substr(0, 2));
  if (ordinal) text.remove_prefix(2);
  return ordinal;
}

// "ThuFourth", "MonLast", "Thu+4", "Mon-1"; with a further offset ("SatSecond-2") the day
// is a weekday of the month moved by some days, which the entry format cannot hold.
CalendarDate WeekdayDate(int month, std::string_view weekday_field) {
  std::optional<int> weekday = TakeWeekday(weekday_field);
  if (!weekday) return Unkept::Unreadable;
  std::optional<int> ordinal = TakeOrdinal(weekday_field);
  if (!ordinal || *ordinal == 0 || *ordinal < kFirstFromTheEnd || *ordinal > kOrdinalBound) return Unkept::Unreadable;
  if (!weekday_field.empty()) return SignedNumber(weekday_field) ? Unkept::Variable : Unkept::Unreadable;
  // The last weeks of February move with the leap day.
  if (*ordinal < 0 && month == 2) return Unkept::Variable;
  return WeekdayOfMonth{month, *weekday, *ordinal};
}

bool StartsWithAny(std::string_view text, const auto& names) {
  return std::any_of(std::begin(names), std::end(names), [&](std::string_view name) { return text.starts_with(name); });
}

// An Easter name, alone or with a number of days before or after.
bool IsEasterRelative(std::string_view field, const std::vector<std::string>& easter_names) {
  return std::any_of(easter_names.begin(), easter_names.end(), [&](const std::string& name) {
    if (!field.starts_with(name)) return false;
    std::string_view rest = field.substr(name.size());
    return rest.empty() || ((rest[0] == '+' || rest[0] == '-') && rest.size() > 1 &&
                            rest.find_first_not_of("0123456789", 1) == std::string_view::npos);
  });
}

std::vector<std::string_view> DateTokens(std::string_view field) {
  std::vector<std::string_view> tokens;
  size_t start = 0;
  while (start < field.size()) {
    size_t end = std::min(field.find_first_of("/ \t", start), field.size());
    std::string_view token = field.substr(start, end - start);
    if (token.ends_with('.')) token.remove_suffix(1);
    if (!token.empty()) tokens.push_back(token);
    start = end + 1;
  }
  return tokens;
}

// "LANG=UTF-8", "Easter=Ostern": a name of letters, "=" and a value, without a tab.
bool ApplySetting(std::string_view line, std::vector<std::string>& easter_names) {
  size_t equals = line.find('=');
  if (equals == 0 || equals == std::string_view::npos) return false;
  std::string name = LowerCasedAscii(line.substr(0, equals));
  if (name.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") != std::string::npos) return false;
  if ((name == "easter" || name == "paskha") && equals + 1 < line.size()) {
    easter_names.push_back(LowerCasedAscii(line.substr(equals + 1)));
  }
  return true;
}

// The longest text an entry line can hold whole, as the door reads a line.
constexpr size_t kTextLengthLimit = kLineLimit - (kEntryTextColumn - 1);

// An item whose text was cut where the door's bound cut its line, or grew past what an entry
// line holds, can never be shown whole.
void MarkIfTooLong(CalendarItem& item, bool cut) {
  if (cut || item.text.size() > kTextLengthLimit) item.date = Unkept::TooLong;
}

// Joins a continuation to an item's text, never past what an entry line holds.
void AddToText(CalendarItem& item, std::string_view more, bool cut) {
  if (std::holds_alternative<Unkept>(item.date) && std::get<Unkept>(item.date) == Unkept::TooLong) return;
  if (item.text.size() + 1 + more.size() > kTextLengthLimit) {
    item.date = Unkept::TooLong;
    return;
  }
  item.text.append(" ").append(more);
  MarkIfTooLong(item, cut);
}

}  // namespace

CalendarDate ParseCalendarDate(std::string_view raw_field, const std::vector<std::string>& easter_names) {
  std::string field = LowerCasedAscii(Trimmed(raw_field));
  if (field.ends_with('*')) {
    CalendarDate fixed = ParseCalendarDate(std::string_view(field).substr(0, field.size() - 1), easter_names);
    return std::holds_alternative<Unkept>(fixed) ? fixed : CalendarDate(Unkept::Variable);
  }
  if (IsEasterRelative(field, easter_names)) return Unkept::EasterRelative;
  if (StartsWithAny(field, kMoonDates)) return Unkept::MoonRelative;
  if (StartsWithAny(field, kMovingDates)) return Unkept::Variable;
  std::vector<std::string_view> tokens = DateTokens(field);
  if (tokens.size() != 2) return Unkept::Unreadable;
  if (std::optional<int> day = SmallNumber(tokens[0])) {
    if (std::optional<int> month = MonthByName(tokens[1])) return DayDate(*month, *day);
  }
  std::optional<int> month = MonthOf(tokens[0]);
  if (!month) return Unkept::Unreadable;
  if (std::optional<int> day = SmallNumber(tokens[1])) return DayDate(*month, *day);
  return WeekdayDate(*month, tokens[1]);
}

CalendarFile ReadCalendarFile(const std::string& path) {
  TextFileReader reader(OpenSource(path), path);
  CommentFilter comments;
  CalendarFile file;
  std::vector<std::string> easter_names = {"easter", "paskha"};
  bool continues = false;  // a line that begins with a tab adds to the item before
  std::string_view read;
  for (int number = 1; reader.NextLine(read); ++number) {
    std::string raw = comments.Filter(read);
    std::string_view line = raw;
    if (Trimmed(line).empty()) continue;
    if (line[0] == '\t') {
      if (continues) {
        AddToText(file.items.back(), Trimmed(line), read.size() >= kLineLimit);
      } else {
        file.items.push_back({Unkept::Unreadable, std::string(Trimmed(line)), number});
      }
      continue;
    }
    size_t tab = line.find('\t');
    continues = tab != std::string_view::npos && line[0] != '#';
    if (line[0] == '#') {
      if (line.starts_with("#include")) ++file.includes;
    } else if (continues) {
      file.items.push_back(
          {ParseCalendarDate(line.substr(0, tab), easter_names), std::string(Trimmed(line.substr(tab + 1))), number});
      MarkIfTooLong(file.items.back(), read.size() >= kLineLimit);
    } else if (!ApplySetting(Trimmed(line), easter_names)) {
      file.items.push_back({Unkept::Unreadable, std::string(Trimmed(line)), number});
    }
  }
  return file;
}

}  // namespace vellorim::tool
