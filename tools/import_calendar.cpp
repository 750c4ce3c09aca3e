// vellorim-data import: month files from calendar files in the BSD calendar format. Each item
// becomes an entry line of its category; a weekday of the month becomes the lines of its
// possible days, each with the weekday digit in column 10. Lines are merged into the files the
// data directory already holds, never twice.
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/calendar.h"
#include "calendar_source.h"
#include "code_page_437.h"
#include "core/records.h"
#include "counted.h"
#include "data_directory.h"
#include "entries/display.h"
#include "entries/entry_line.h"
#include "month_files.h"
#include "tool_error.h"
#include "verbs.h"

namespace vellorim::tool {
namespace {

struct ImportCategory {
  Category category;
  char letter;
  const char* name;
};
constexpr ImportCategory kImportCategories[] = {{Category::Births, 'B', "Births"},
                                                {Category::Deaths, 'D', "Deaths"},
                                                {Category::Celebrations, 'H', "Celebrations"},
                                                {Category::Religious, 'I', "Religious"},
                                                {Category::Events, 'S', "Events"}};

// Calendars of holidays and of religions take every line to their category; the others sort
// each line by its wording.
constexpr const char* kHolidayCalendars[] = {"holiday", "australia", "newzealand", "southafrica", "unitedkingdom"};
constexpr const char* kReligiousCalendars[] = {"christian", "judaic", "pagan", "orthodox"};
constexpr const char* kDeathWords[] = {"died", "dies", "assassinated", "executed", "murdered"};
constexpr const char* kBirthWords[] = {"born", "birthday"};

constexpr size_t kShortestText = kShortestShownEntry - (kEntryTextColumn - 1);

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

bool ContainsAny(std::string_view text, const auto& names) {
  return std::any_of(std::begin(names), std::end(names),
                     [&](std::string_view name) { return text.find(name) != std::string_view::npos; });
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool HasWord(const std::string& lower_text, const auto& words) {
  return std::any_of(std::begin(words), std::end(words), [&](std::string_view word) {
    for (size_t at = lower_text.find(word); at != std::string::npos; at = lower_text.find(word, at + 1)) {
      size_t end = at + word.size();
      if ((at == 0 || !IsLetter(lower_text[at - 1])) && (end == lower_text.size() || !IsLetter(lower_text[end]))) {
        return true;
      }
    }
    return false;
  });
}

enum class SourceKind { Holidays, Religious, Mixed };

SourceKind KindOfSource(const std::string& path) {
  std::string name = Lower(path.substr(path.rfind('/') + 1));
  if (ContainsAny(name, kHolidayCalendars)) return SourceKind::Holidays;
  if (ContainsAny(name, kReligiousCalendars)) return SourceKind::Religious;
  return SourceKind::Mixed;
}

const ImportCategory& CategoryOf(SourceKind kind, const std::string& text) {
  auto of = [](Category category) -> const ImportCategory& {
    return *std::find_if(std::begin(kImportCategories), std::end(kImportCategories),
                         [&](const ImportCategory& c) { return c.category == category; });
  };
  if (kind == SourceKind::Holidays) return of(Category::Celebrations);
  if (kind == SourceKind::Religious) return of(Category::Religious);
  std::string lower = Lower(text);
  if (HasWord(lower, kDeathWords)) return of(Category::Deaths);
  if (HasWord(lower, kBirthWords)) return of(Category::Births);
  return of(Category::Events);
}

struct TextAndYear {
  std::string text;
  int year = 0;
};

// A year of three or four digits at the end, after a comma or "in": ", 1735", "in 1969".
TextAndYear SplitTrailingYear(std::string_view text) {
  size_t digits_at = text.find_last_not_of("0123456789") + 1;
  size_t digits = text.size() - digits_at;
  if (digits < 3 || digits > 4 || digits_at == 0) return {std::string(text)};
  std::string_view before = text.substr(0, digits_at);
  if (before.ends_with(" ")) before.remove_suffix(1);
  if (before.ends_with(",")) {
    before.remove_suffix(1);
  } else if (before.ends_with(" in")) {
    before.remove_suffix(3);
    if (before.ends_with(",")) before.remove_suffix(1);
  } else {
    return {std::string(text)};
  }
  int year = std::stoi(std::string(text.substr(digits_at)));
  if (year == 0 || before.find_first_not_of(' ') == std::string_view::npos) return {std::string(text)};
  return {std::string(before), year};
}

// The text in code page 437 with single blanks, at least long enough to be shown.
std::string EntryText(std::string_view utf8) {
  std::string text;
  for (char c : ToCodePage437(utf8)) {
    if (c == ' ' && (text.empty() || text.back() == ' ')) continue;
    text += c;
  }
  if (!text.empty() && text.back() == ' ') text.pop_back();
  if (!text.empty() && text.size() < kShortestText) text.resize(kShortestText, ' ');
  return text;
}

std::string EntryLine(char letter, int month, int day, int year, char flag, const std::string& text) {
  char columns[16];
  std::snprintf(columns, sizeof columns, "%c%02d%02d%04d%c", letter, month, day, year, flag);
  return columns + text;
}

// The days on which the weekday can fall as the ordinal-th of its month.
std::vector<int> PossibleDays(const WeekdayOfMonth& date) {
  int length = DaysInMonth(date.month);
  int first = date.ordinal > 0 ? 7 * (date.ordinal - 1) + 1 : length + 7 * date.ordinal + 1;
  std::vector<int> days;
  for (int day = first; day < first + 7 && day <= length; ++day) days.push_back(day);
  return days;
}

struct Tally {
  int written = 0;
  int present = 0;
  std::map<Unkept, int> unkept;
};

struct Candidate {
  std::string line;
  const ImportCategory* category;
};

class Importer {
 public:
  void Add(const CalendarItem& item, SourceKind kind) {
    const ImportCategory& category = CategoryOf(kind, item.text);
    TextAndYear parts = SplitTrailingYear(item.text);
    std::string text = EntryText(parts.text);
    CalendarDate date = item.date;
    if (text.empty()) date = Unkept::Unreadable;
    if (const auto* unkept = std::get_if<Unkept>(&date)) {
      ++tallies_[category.letter].unkept[*unkept];
    } else if (const auto* day = std::get_if<DayOfMonth>(&date)) {
      Keep(day->month, {EntryLine(category.letter, day->month, day->day, parts.year, ' ', text), &category});
    } else {
      const auto& weekday = std::get<WeekdayOfMonth>(date);
      char digit = static_cast<char>('0' + weekday.weekday);
      for (int possible : PossibleDays(weekday)) {
        Keep(weekday.month, {EntryLine(category.letter, weekday.month, possible, parts.year, digit, text), &category});
      }
    }
  }

  // Merges each month's new lines into its file and says what it wrote.
  void Write(const DataDirectory& directory) {
    for (const auto& [month, candidates] : candidates_) {
      std::string dos_name = DataDirectory::MonthFile(month);
      std::vector<std::string> existing = directory.ReadLines(dos_name).value_or(std::vector<std::string>{});
      std::set<std::string> present(existing.begin(), existing.end());
      std::vector<std::string> added;
      for (const Candidate& candidate : candidates) {
        Tally& tally = tallies_[candidate.category->letter];
        if (!present.insert(candidate.line).second) {
          ++tally.present;
          continue;
        }
        ++tally.written;
        added.push_back(candidate.line);
      }
      std::string path = directory.PathOf(dos_name);
      if (!added.empty()) ReplaceFile(path, MergedLines(existing, added));
      std::printf("%s: %s, %s\n", path.c_str(), Counted(existing.size() + added.size(), "line").c_str(),
                  added.empty() ? "nothing new" : (std::to_string(added.size()) + " new").c_str());
    }
  }

  void Report(int includes) {
    for (const ImportCategory& category : kImportCategories) {
      const Tally& tally = tallies_[category.letter];
      std::printf("%s: %s written, %d already there%s\n", category.name, Counted(tally.written, "line").c_str(),
                  tally.present, Skipped(tally).c_str());
    }
    if (includes > 0) {
      std::printf("%s not followed: name those files to import them\n", Counted(includes, "#include line").c_str());
    }
  }

 private:
  static std::string Skipped(const Tally& tally) {
    static const std::map<Unkept, const char*> kNames = {{Unkept::EasterRelative, "Easter-relative"},
                                                         {Unkept::MoonRelative, "moon-relative"},
                                                         {Unkept::Variable, "variable"},
                                                         {Unkept::Unreadable, "unreadable"}};
    std::string text;
    for (const auto& [unkept, count] : tally.unkept) {
      text += (text.empty() ? "; skipped " : ", ") + std::to_string(count) + " " + kNames.at(unkept);
    }
    return text;
  }

  void Keep(int month, Candidate candidate) { candidates_[month].push_back(std::move(candidate)); }

  std::map<int, std::vector<Candidate>> candidates_;
  std::map<char, Tally> tallies_;
};

struct ImportRequest {
  std::optional<std::string> out;
  std::vector<std::string> files;
};

ImportRequest ParseImport(const Arguments& arguments) {
  ImportRequest request;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--out") {
      if (++i == arguments.size()) throw UsageError("--out needs a directory");
      request.out = arguments[i];
    } else if (arguments[i].starts_with("--")) {
      throw UsageError("unknown option " + arguments[i]);
    } else {
      request.files.push_back(arguments[i]);
    }
  }
  if (request.files.empty()) throw UsageError("import needs a calendar file");
  return request;
}

}  // namespace

int RunImport(const Arguments& arguments) {
  ImportRequest request = ParseImport(arguments);
  DoorSession session(kAnyLeapYear, request.out);
  // Every source is read before anything is written.
  std::vector<std::pair<CalendarFile, SourceKind>> sources;
  for (const std::string& path : request.files) sources.emplace_back(ReadCalendarFile(path), KindOfSource(path));
  Importer importer;
  int includes = 0;
  for (const auto& [file, kind] : sources) {
    for (const CalendarItem& item : file.items) importer.Add(item, kind);
    includes += file.includes;
  }
  importer.Write(session.directory);
  importer.Report(includes);
  return 0;
}

}  // namespace vellorim::tool
