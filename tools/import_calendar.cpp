// vellorim-data import: month files from calendar files in the BSD calendar format. Each item
// becomes an entry line of its category; a weekday of the month becomes the lines of its
// possible days, each with the weekday digit in column 10. Lines are merged into the files the
// data directory already holds, never twice.
#include "import_calendar.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/calendar.h"
#include "calendar_source.h"
#include "core/ascii.h"
#include "core/charset.h"
#include "core/path.h"
#include "core/records.h"
#include "counted.h"
#include "data_directory.h"
#include "entries/entry_line.h"
#include "entries/show_categories.h"
#include "entry_text.h"
#include "file_system.h"
#include "import_record.h"
#include "month_files.h"
#include "tool_error.h"

namespace vellorim::tool {
namespace {

// Every category but the reminders, which no calendar line becomes.
constexpr Category kImportCategories[] = {Category::Births, Category::Deaths, Category::Celebrations,
                                          Category::Religious, Category::Events};

// Calendars of holidays and of religions take every line to their category; the others sort
// each line by its wording.
constexpr const char* kHolidayCalendars[] = {"holiday", "australia", "newzealand", "southafrica", "unitedkingdom"};
constexpr const char* kReligiousCalendars[] = {"christian", "judaic", "pagan", "orthodox"};
constexpr const char* kDeathWords[] = {"died", "dies", "assassinated", "executed", "murdered"};
constexpr const char* kBirthWords[] = {"born", "birthday"};

constexpr size_t kShortestText = kShortestShownEntry - (kEntryTextColumn - 1);
constexpr unsigned kModeWithoutSiblings = 0644;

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
  std::string name = LowerCasedAscii(FileNameOf(path));
  if (ContainsAny(name, kHolidayCalendars)) return SourceKind::Holidays;
  if (ContainsAny(name, kReligiousCalendars)) return SourceKind::Religious;
  return SourceKind::Mixed;
}

const CategoryLetter& CategoryOf(SourceKind kind, const std::string& text) {
  if (kind == SourceKind::Holidays) return CategoryLetterOf(Category::Celebrations);
  if (kind == SourceKind::Religious) return CategoryLetterOf(Category::Religious);
  std::string lower = LowerCasedAscii(text);
  if (HasWord(lower, kDeathWords)) return CategoryLetterOf(Category::Deaths);
  if (HasWord(lower, kBirthWords)) return CategoryLetterOf(Category::Births);
  return CategoryLetterOf(Category::Events);
}

// The text in the character set written, at least long enough to be shown. unconverted counts
// the characters code page 437 had no form for.
std::string EntryText(const std::string& utf8, bool cp437, size_t& unconverted) {
  std::string text = cp437 ? Utf8ToCp437(utf8, unconverted) : utf8;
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
  const CategoryLetter* category;
  size_t source;  // the index of its source
};

// The lines an import adds to a month file, and how many lines the file had.
struct MonthAddition {
  size_t before = 0;
  std::vector<std::string> added;
};

// Writes the files in turn, write(i) giving true when it changed the i-th. A failure after
// some were written names those, each whole, and how to finish the work.
void WriteInTurn(const std::vector<std::string>& paths, const std::function<bool(size_t)>& write,
                 const std::string& how_to_finish) {
  std::string written;
  for (size_t i = 0; i < paths.size(); ++i) {
    try {
      if (write(i)) written += (written.empty() ? "" : ", ") + paths[i];
    } catch (const ToolError& error) {
      if (written.empty()) throw;
      throw ToolError(std::string(error.what()) + "; already written, whole: " + written + "; " + how_to_finish);
    }
  }
}

// A month file's replacement for each month, its path beside it.
struct MonthReplacements {
  MonthReplacements(const DataDirectory& directory, const auto& months) {
    for (const auto& month : months) {
      paths.push_back(directory.PathOf(DataDirectory::MonthFile(month.first)));
      files.push_back(std::make_unique<FileReplacement>(paths.back()));
    }
  }
  std::vector<std::string> paths;
  std::vector<std::unique_ptr<FileReplacement>> files;
};

// The attributes of a month file that the directory does not hold yet: the directory's owner
// and group, and the mode of the entry files already there (0644 when there are none).
FileAttributes NewMonthFileAttributes(const DataDirectory& directory) {
  FileAttributes attributes = NewFileAttributes(directory.Native(), kModeWithoutSiblings);
  for (const EntryFile& file : directory.EntryFiles()) {
    if (std::optional<FileAttributes> sibling = AttributesOf(directory.PathOf(file.dos_name))) {
      attributes.mode = sibling->mode & 0777;
      break;
    }
  }
  return attributes;
}

class Importer {
 public:
  // sources: the names of the sources in the import record, by index.
  Importer(bool cp437, bool dry_run, std::vector<std::string> sources)
      : sources_(std::move(sources)), cp437_(cp437), dry_run_(dry_run) {}

  void Add(const CalendarItem& item, SourceKind kind, size_t source, const std::string& path) {
    std::string clean = CleanText(item.text);
    const CategoryLetter& category = CategoryOf(kind, clean);
    TextAndYear parts = SplitYear(clean);
    size_t unconverted = 0;
    std::string text = EntryText(parts.text, cp437_, unconverted);
    CalendarDate date = item.date;
    if (text.empty()) date = Unkept::Unreadable;
    if (const auto* unkept = std::get_if<Unkept>(&date)) {
      ++tallies_[category.letter].unkept[*unkept];
      return;
    }
    if (unconverted > 0) {
      losses_.push_back(path + ":" + std::to_string(item.line) + ": " + Counted(unconverted, "character") +
                        " without a form in code page 437, written as ?: " + parts.text);
    }
    if (const auto* day = std::get_if<DayOfMonth>(&date)) {
      Keep(day->month, {EntryLine(category.letter, day->month, day->day, parts.year, ' ', text), &category, source});
      return;
    }
    const auto& weekday = std::get<WeekdayOfMonth>(date);
    char digit = static_cast<char>('0' + weekday.weekday);
    for (int possible : PossibleDays(weekday)) {
      Keep(weekday.month,
           {EntryLine(category.letter, weekday.month, possible, parts.year, digit, text), &category, source});
    }
  }

  // Adds each month's new lines to its file, records them, and says what it wrote. Every file
  // is judged and its new lines found before any is written, so a file that cannot be written
  // stops the import untouched. The record is written first: a line an import put in is in it
  // also when the import stops part way, and the same import run again adds the rest.
  void Write(const DataDirectory& directory, ImportRecord& record) {
    MonthReplacements months(directory, candidates_);
    FileAttributes for_new_file = NewMonthFileAttributes(directory);
    std::vector<MonthAddition> additions;
    auto file = months.files.begin();
    for (const auto& [month, candidates] : candidates_) {
      additions.push_back(NewLines(month, candidates, **file++, record));
    }
    if (!dry_run_) record.Save();
    WriteInTurn(
        months.paths,
        [&](size_t i) { return WriteMonth(months.paths[i], additions[i], *months.files[i], for_new_file); },
        "the same import run again adds the rest (lines already there are kept once)");
  }

  void Report(int includes) {
    for (Category imported : kImportCategories) {
      const CategoryLetter& category = CategoryLetterOf(imported);
      const Tally& tally = tallies_[category.letter];
      std::printf("%s: %s written, %d already there%s\n", category.name, Counted(tally.written, "line").c_str(),
                  tally.present, Skipped(tally).c_str());
    }
    if (includes > 0) {
      std::printf("%s not followed: name those files to import them\n", Counted(includes, "#include line").c_str());
    }
    for (const std::string& loss : losses_) std::printf("%s\n", loss.c_str());
  }

 private:
  static std::string Skipped(const Tally& tally) {
    static const std::map<Unkept, const char*> kNames = {{Unkept::EasterRelative, "Easter-relative"},
                                                         {Unkept::MoonRelative, "moon-relative"},
                                                         {Unkept::Variable, "variable"},
                                                         {Unkept::Unreadable, "unreadable"},
                                                         {Unkept::TooLong, "too long"}};
    std::string text;
    for (const auto& [unkept, count] : tally.unkept) {
      text += (text.empty() ? "; skipped " : ", ") + std::to_string(count) + " " + kNames.at(unkept);
    }
    return text;
  }

  void Keep(int month, Candidate candidate) { candidates_[month].push_back(std::move(candidate)); }

  // The candidates that the month file lacks, each once. The record gets each of them, and
  // each line already there that another source's import put in (so that taking back the one
  // import leaves it to the other); a line the operator wrote is no import's.
  MonthAddition NewLines(int month, const std::vector<Candidate>& candidates, const FileReplacement& file,
                         ImportRecord& record) {
    std::set<std::string> lines;
    for (const Candidate& candidate : candidates) lines.insert(candidate.line);
    FileLines existing = file.Exists() ? FindLines(file.Target(), lines) : FileLines{};
    MonthAddition addition{existing.count, {}};
    for (const Candidate& candidate : candidates) {
      Tally& tally = tallies_[candidate.category->letter];
      const std::string& source = sources_[candidate.source];
      if (existing.present.insert(candidate.line).second) {
        ++tally.written;
        addition.added.push_back(candidate.line);
        record.Add(source, month, candidate.line);
      } else {
        ++tally.present;
        if (record.HeldOutside({source}, month, candidate.line)) record.Add(source, month, candidate.line);
      }
    }
    return addition;
  }

  // True when the month file got new lines.
  bool WriteMonth(const std::string& path, MonthAddition& addition, FileReplacement& file,
                  const FileAttributes& for_new_file) {
    size_t count = addition.before + addition.added.size();
    bool adds = !addition.added.empty();
    if (dry_run_) {
      for (const std::string& line : addition.added) std::printf("%s: would add: %s\n", path.c_str(), line.c_str());
    } else if (adds) {
      AddLines(file, std::move(addition.added), for_new_file);
    }
    std::printf("%s: %s, %s%s\n", path.c_str(), Counted(count, "line").c_str(),
                adds ? (std::to_string(count - addition.before) + " new").c_str() : "nothing new",
                dry_run_ ? " (dry run: nothing written)" : "");
    return !dry_run_ && adds;
  }

  std::map<int, std::vector<Candidate>> candidates_;
  std::map<char, Tally> tallies_;
  std::vector<std::string> sources_;
  std::vector<std::string> losses_;  // lines that code page 437 could not hold whole
  bool cp437_;
  bool dry_run_;
};

// The calendar files of Debian's calendar package that suit the callers of a general board:
// history, famous birthdays, holidays around the world, music, computing, the Christian year.
// Left out: lists of a project's members with their addresses (debian, freebsd), fiction
// (lotr, discordian), one country's or language's days (usholiday, dutch, argentina and the
// like), near-duplicates of the holidays (unitedkingdom, usholiday), and the Judaic calendars,
// whose dates hold for one year only.
constexpr char kDebianCalendars[] = "/usr/share/calendar/";
constexpr const char* kRecommendedCalendars[] = {"calendar.birthday", "calendar.christian", "calendar.computer",
                                                 "calendar.history",  "calendar.holiday",   "calendar.music"};

struct ImportRequest {
  std::optional<std::string> out;
  bool cp437 = false;
  bool dry_run = false;
  std::vector<std::string> files;
};

ImportRequest ParseImport(const Arguments& arguments) {
  ImportRequest request;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--out") {
      if (++i == arguments.size()) throw UsageError("--out needs a directory");
      request.out = arguments[i];
    } else if (arguments[i] == "--cp437") {
      request.cp437 = true;
    } else if (arguments[i] == "--dry-run") {
      request.dry_run = true;
    } else if (arguments[i] == "--recommended") {
      for (const char* name : kRecommendedCalendars) {
        std::string path = std::string(kDebianCalendars) + name;
        if (access(path.c_str(), F_OK) != 0) {
          throw ToolError(path + " is missing: install Debian's calendar files with: apt-get install calendar");
        }
        request.files.push_back(path);
      }
    } else if (arguments[i].starts_with("--")) {
      throw UsageError("unknown option " + arguments[i]);
    } else {
      request.files.push_back(arguments[i]);
    }
  }
  if (request.files.empty()) throw UsageError("name a calendar file, or give --recommended");
  return request;
}

using Sources = std::vector<std::pair<CalendarFile, SourceKind>>;

// Every source is read before anything is written.
Sources ReadAll(const ImportRequest& request) {
  Sources sources;
  for (const std::string& path : request.files) sources.emplace_back(ReadCalendarFile(path), KindOfSource(path));
  return sources;
}

// The sources' items as month lines, for the year the door's records were set up with (the
// days a weekday of February can fall on depend on it).
std::unique_ptr<Importer> SortedIntoMonths(const ImportRequest& request, const Sources& sources, int& includes) {
  std::vector<std::string> keys;
  for (const std::string& path : request.files) keys.push_back(ImportRecord::KeyOf(path));
  auto importer = std::make_unique<Importer>(request.cp437, request.dry_run, std::move(keys));
  for (size_t i = 0; i < sources.size(); ++i) {
    for (const CalendarItem& item : sources[i].first.items) {
      importer->Add(item, sources[i].second, i, request.files[i]);
    }
    includes += sources[i].first.includes;
  }
  return importer;
}

// An --out directory that is not there yet is made, each new level owned as the directory
// above it is (so root making it for the board gives it to the board's user).
void MakeOutDirectory(const std::optional<std::string>& out, bool dry_run) {
  if (!out || out->empty() || dry_run) return;
  std::vector<std::string> missing;
  for (std::filesystem::path level = *out; !level.empty() && !std::filesystem::exists(level);
       level = level.parent_path()) {
    missing.push_back(level.string());
    if (level == level.parent_path()) break;
  }
  for (auto level = missing.rbegin(); level != missing.rend(); ++level) {
    std::filesystem::path parent = std::filesystem::path(*level).parent_path();
    struct stat above {};
    if (stat(parent.empty() ? "." : parent.c_str(), &above) != 0 || mkdir(level->c_str(), 0755) != 0) {
      throw ToolError("cannot make the directory " + *level + ": " + SystemMessage(errno) +
                      " (make it with: mkdir -p " + *out + ")");
    }
    if (geteuid() == 0 && chown(level->c_str(), above.st_uid, above.st_gid) != 0) {
      throw ToolError("cannot give " + *level + " its parent's owner: " + SystemMessage(errno));
    }
    std::printf("%s: made\n", level->c_str());
  }
}

// Takes back from the month files one of each line that the record holds for the sources and
// for no other source, then their record; a dry run only says how many. The month files go
// first: should it stop part way, the record still holds what the same remove run again
// takes back.
void TakeBack(const DataDirectory& directory, ImportRecord& record, const std::set<std::string>& sources,
              bool dry_run) {
  ImportRecord::MonthLines recorded;
  for (const std::string& source : sources) {
    for (const auto& [month, lines] : record.LinesOf(source)) recorded[month].insert(lines.begin(), lines.end());
  }
  MonthReplacements months(directory, recorded);
  auto month_lines = recorded.begin();
  auto take_back = [&](size_t i) {
    const auto& [month, lines] = *month_lines++;
    std::set<std::string> taken_back;
    size_t kept = 0;
    for (const std::string& line : lines) {
      if (record.HeldOutside(sources, month, line)) {
        ++kept;
      } else {
        taken_back.insert(line);
      }
    }
    FileReplacement& file = *months.files[i];
    size_t taken = !dry_run        ? RemoveLines(file, taken_back)
                   : file.Exists() ? FindLines(file.Target(), taken_back).present.size()
                                   : 0;
    std::string said = months.paths[i] + ": " + Counted(taken, "line") + " taken back";
    if (kept > 0) said += ", " + Counted(kept, "line") + " kept that another import has too";
    if (taken < taken_back.size()) said += ", " + Counted(taken_back.size() - taken, "line") + " no longer there";
    std::printf("%s%s\n", said.c_str(), dry_run ? " (dry run: nothing written)" : "");
    return !dry_run && taken > 0;
  };
  WriteInTurn(months.paths, take_back, "the same remove run again takes back the rest");
  if (dry_run) return;
  for (const std::string& source : sources) record.Forget(source);
  record.Save();
  for (const std::string& source : sources) {
    std::printf("%s: taken back, and gone from %s\n", source.c_str(), record.Path().c_str());
  }
}

// Why remove refuses a source, and what to do instead.
std::string NotRecorded(const std::string& source, const ImportRecord& record) {
  std::string recorded;
  for (const std::string& known : record.Sources()) recorded += (recorded.empty() ? "" : ", ") + known;
  return "no import of " + source + " is recorded in " + record.Path() + ", so nothing is taken back; " +
         (recorded.empty() ? "remove takes back only the lines that import recorded there, and a line put in "
                             "otherwise is taken out by hand"
                           : "name a source as it was imported: " + recorded);
}

}  // namespace

int RunImport(const Arguments& arguments) {
  ImportRequest request = ParseImport(arguments);
  Sources sources = ReadAll(request);
  MakeOutDirectory(request.out, request.dry_run);
  DoorSession session(kAnyLeapYear, request.out);
  int includes = 0;
  std::unique_ptr<Importer> importer = SortedIntoMonths(request, sources, includes);
  // One import at a time in a directory: each reads the files as the one before left them.
  DirectoryLock lock(session.directory.Native());
  if (!request.dry_run) RemoveLeftovers(session.directory.Native());
  ImportRecord record(session.directory.Native());
  importer->Write(session.directory, record);
  importer->Report(includes);
  return 0;
}

int RunRemove(const Arguments& arguments) {
  ImportRequest request = ParseImport(arguments);
  DoorSession session(kAnyLeapYear, request.out);
  DirectoryLock lock(session.directory.Native());
  ImportRecord record(session.directory.Native());
  std::set<std::string> sources;
  for (const std::string& path : request.files) {
    std::string source = ImportRecord::KeyOf(path);
    if (!record.Has(source)) throw ToolError(NotRecorded(source, record));
    sources.insert(source);
  }
  TakeBack(session.directory, record, sources, request.dry_run);
  return 0;
}

}  // namespace vellorim::tool
