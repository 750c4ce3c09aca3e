// Whole calls on a caller's line run to their end: speed against other programs on the same
// file, start-up, and peak resident size.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "data.h"
#include "expected.h"
#include "figures.h"
#include "line_call.h"
#include "process.h"

namespace vellorim::bench {
namespace {

constexpr double kMiB = 1024;  // KiB
// kMonth and kDay choose the expected entries and calendar's date, while kDate is what gets typed
// at the prompt. The three must name the same day, and so must the MIRAL.JUL file names and the
// 0704 in the grep pattern below.
constexpr int kMonth = 7;
constexpr int kDay = 4;
constexpr char kDate[] = "7/4";

struct Contender {
  std::function<double()> run;  // one timed run, in seconds
  int rounds;
  // Filled by TimeSideBySide in the order of the runs; Fastest and Median need at least one value
  // in it.
  std::vector<double> seconds = {};
};

// Each contender's runs, taken in turn so that all see the same machine.
void TimeSideBySide(std::vector<Contender>& contenders) {
  // The longest contender sets the number of rounds, and one with fewer drops out of the later
  // ones: with 10 rounds for the door and 3 for calendar, calendar runs in the first three only.
  int most = 0;
  for (const Contender& contender : contenders) most = std::max(most, contender.rounds);
  for (int round = 0; round < most; ++round) {
    for (Contender& contender : contenders) {
      if (round < contender.rounds) contender.seconds.push_back(contender.run());
    }
  }
}

double Fastest(const Contender& contender) {
  return *std::min_element(contender.seconds.begin(), contender.seconds.end());
}

double Median(const Contender& contender) { return MedianOf(contender.seconds); }

// The ratio of each round's runs, which ran one right after the other on the same machine:
// a disturbance of the machine falls on both runs of a round, or on a few rounds only.
std::vector<double> RoundRatios(const Contender& door, const Contender& other) {
  std::vector<double> ratios;
  for (size_t round = 0; round < std::min(door.seconds.size(), other.seconds.size()); ++round) {
    ratios.push_back(door.seconds[round] / other.seconds[round]);
  }
  return ratios;
}

// Two decimals below 10 ms and one from there on: 0.00457 s gives "4.57" and 0.0123 s gives
// "12.3".
std::string Milliseconds(double seconds) { return Format(seconds < 0.01 ? "%.2f" : "%.1f", seconds * 1e3); }

// What a door call's display was checked against: `entries` found by the rules alone.
struct Checked {
  bool ok = true;
  size_t entries = 0;
};

// The median of the rounds' ratios, which the aim is held to, then the times behind it: the
// fastest and the median runs of each program.
Figure Ratio(const std::string& what, const Contender& door, const Contender& other, double aim,
             const Checked& checked = {}) {
  double median = MedianOf(RoundRatios(door, other));
  std::string measured = Format("%.2f", median) + " (" + Milliseconds(Fastest(door)) + " / " +
                         Milliseconds(Median(door)) + " ms against " + Milliseconds(Fastest(other)) + " / " +
                         Milliseconds(Median(other)) + " ms)";
  if (checked.entries > 0) measured += ", " + std::to_string(checked.entries) + " entries shown";
  if (!checked.ok) measured += ", DISPLAY WRONG";
  return {what, measured, "at most " + Format("%.2f", aim), checked.ok && median <= aim};
}

// A contender that makes a call for the date on the directory and checks each display
// against the entries the month file must give; `checked` turns false at the first that fails.
Contender DoorCall(const Setup& setup, const std::string& directory, int rounds, Checked& checked) {
  ExpectedEntries entries = EntriesFor(directory + "/MIRAL.JUL", kMonth, kDay, WeekdayDigitThisYear(kMonth, kDay));
  checked = {};
  for (const std::vector<std::string>& texts : entries) checked.entries += texts.size();
  return {[&setup, directory, entries, &checked] {
            LineCall call = CallOnLine(setup.door, directory, kDate);
            checked.ok = checked.ok && call.ended_well && HoldsEntries(call.display, entries);
            return call.seconds;
          },
          rounds};
}

// A program run to its end; `to_null`: its output goes to /dev/null, else into a pipe read
// as `cat` would.
Contender Program(const Command& command, int rounds, bool to_null = false) {
  return {[command, to_null] { return (to_null ? RunToNull(command) : RunToEnd(command)).seconds; }, rounds};
}

constexpr char kDebianCalendars[] = "/usr/share/calendar";

bool HasCalendar() { return std::filesystem::exists("/usr/bin/calendar"); }

// The month files of the calendars that Debian's calendar.all names, as an operator would
// import them; calendar.all itself also follows the includes within them.
bool ImportDebianYear(const Setup& setup, const std::string& directory) {
  std::filesystem::create_directory(directory);
  WriteDoorFiles(directory, Line::Uart);
  Command import{
      {std::filesystem::path(setup.door).replace_filename("vellorim-data").string(), "import", "--out", directory}};
  std::ifstream all(std::string(kDebianCalendars) + "/calendar.all");
  std::string line;
  while (std::getline(all, line)) {
    if (line.starts_with("#include <")) {
      import.argv.push_back(std::string(kDebianCalendars) + "/" + line.substr(10, line.find('>') - 10));
    }
  }
  Ended ended = RunToNull(import);
  return WIFEXITED(ended.status) && WEXITSTATUS(ended.status) == 0;
}

// The date as calendar -t takes it, in this year.
std::string ThisYearDate(int month, int day) {
  // The year comes from the system clock, as in WeekdayDigitThisYear, so both sides of a
  // comparison place the date on the same weekday. In 2030, July 4th gives "20300704".
  std::time_t now = std::time(nullptr);
  char date[16];
  std::snprintf(date, sizeof date, "%04d%02d%02d", std::localtime(&now)->tm_year + 1900, month, day);
  return date;
}

// -A 0 and -B 0 keep calendar to the date itself; by default it also looks ahead to the following
// day.
Command Calendar(const std::string& file, const std::string& directory) {
  return {{"calendar", "-f", file, "-t", ThisYearDate(kMonth, kDay), "-A", "0", "-B", "0"}, directory};
}

// The largest of three calls is kept, so a single low run can't hide a higher one.
long PeakKib(const Setup& setup, const std::string& directory) {
  long peak = 0;
  for (int run = 0; run < 3; ++run) peak = std::max(peak, CallOnLine(setup.door, directory, kDate).peak_kib);
  return peak;
}

std::string MiB(long kib) { return Format("%.2f MiB", kib / kMiB); }

}  // namespace

double MedianOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// `format` must take exactly one double. A result longer than 63 characters is cut to fit.
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

Figures SpeedFigures(const Setup& setup) {
  std::string calendar_file = setup.scratch + "/calendar.txt";
  WriteCalendarFile(setup.large + "/MIRAL.JUL", calendar_file);
  Checked checked;
  std::vector<Contender> contenders = {
      DoorCall(setup, setup.large, setup.rounds, checked),
      Program({{"cat", "MIRAL.JUL"}, setup.large}, setup.rounds, true),
      Program({{"wc", "-l", "MIRAL.JUL"}, setup.large}, setup.rounds),
      Program({{"grep", "-c", "-E", "^[BDHIRS]0704", "MIRAL.JUL"}, setup.large}, setup.rounds),
  };
  if (HasCalendar()) contenders.push_back(Program(Calendar(calendar_file, setup.large), std::min(setup.rounds, 3)));
  TimeSideBySide(contenders);
  const Contender& door = contenders[0];
  Figures figures = {
      Ratio("call, 65 MB usual mix / cat file >/dev/null", door, contenders[1], 1.6, checked),
      Ratio("call, 65 MB usual mix / wc -l", door, contenders[2], 1.1, checked),
      Ratio("call, 65 MB usual mix / grep -c -E", door, contenders[3], 0.35, checked),
  };
  std::string what = "call, 65 MB / BSD calendar (prints all 32,258 matches)";
  if (HasCalendar()) {
    figures.push_back(Ratio(what, door, contenders[4], 1.0, checked));
  } else {
    figures.push_back({what, "calendar not installed", "at most 1.00", false});
  }
  return figures;
}

Figures ReminderFigures(const Setup& setup) {
  Checked checked;
  std::vector<Contender> contenders = {
      DoorCall(setup, setup.reminders, setup.rounds, checked),
      Program({{"cat", "MIRAL.JUL"}, setup.reminders}, setup.rounds, true),
  };
  TimeSideBySide(contenders);
  return {Ratio("call, 65 MB, one line in six a reminder / cat", contenders[0], contenders[1], 1.8, checked)};
}

Figures DebianYearFigures(const Setup& setup) {
  std::string what = "call, a year of Debian's calendars / BSD calendar";
  // Each early return still gives one figure, marked as not met, so the table shows why the
  // comparison is absent.
  if (!HasCalendar()) return {{what, "calendar not installed", "at most 1.00", false}};
  std::string directory = setup.scratch + "/debian-year";
  if (!ImportDebianYear(setup, directory)) return {{what, "the import failed", "at most 1.00", false}};
  // The import has to be finished by now, since DoorCall reads the month file as soon as it is
  // called.
  Checked checked;
  std::vector<Contender> contenders = {
      DoorCall(setup, directory, setup.rounds, checked),
      Program(Calendar(std::string(kDebianCalendars) + "/calendar.all", directory), setup.rounds),
  };
  TimeSideBySide(contenders);
  return {Ratio(what, contenders[0], contenders[1], 1.0, checked)};
}

Figures StartupFigures(const Setup& setup) {
  Checked ended_well;
  std::vector<Contender> contenders = {
      {[&] {
         LineCall call = CallOnLine(setup.door, setup.small, "");
         ended_well.ok = ended_well.ok && call.ended_well;
         return call.seconds_to_exit;  // as /bin/true's, to the end of the process
       },
       setup.rounds * 2},
      Program({{"/bin/true"}, setup.small}, setup.rounds * 2),
  };
  TimeSideBySide(contenders);
  return {Ratio("start-up, a call that quits at the prompt, to its exit / /bin/true", contenders[0], contenders[1], 1.8,
                ended_well)};
}

Figures MemoryFigures(const Setup& setup) {
  long small = PeakKib(setup, setup.small);
  long large = PeakKib(setup, setup.large);
  std::string huge_directory = setup.scratch + "/huge";
  std::filesystem::create_directory(huge_directory);
  WriteDoorFiles(huge_directory, Line::Uart);
  uint64_t huge_size = WriteMonthFile(huge_directory + "/MIRAL.JUL", 10'000'000);
  long huge = PeakKib(setup, huge_directory);
  std::filesystem::remove(huge_directory + "/MIRAL.JUL");
  std::string keys = setup.scratch + "/show-a-date";
  WriteFile(keys, std::string(kDate) + "\r\r");
  std::string long_line = setup.scratch + "/long-line";
  std::filesystem::create_directory(long_line);
  WriteDoorFiles(long_line, Line::Local);
  WriteFile(long_line + "/MIRAL.JUL", "B07041900 " + std::string(10'000'000, 'x') + "\r\nB07041901 After\r\n");
  long long_line_peak = 0;
  for (int run = 0; run < 3; ++run)
    long_line_peak = std::max(long_line_peak, RunToEnd({{setup.door}, long_line}, keys).peak_kib);
  std::string endless = setup.scratch + "/endless";
  std::filesystem::create_directory(endless);
  WriteDoorFiles(endless, Line::Local);
  std::filesystem::create_symlink("/dev/zero", endless + "/MIRAL.JUL");
  Ended endless_call = RunToEnd({{setup.door}, endless, {}, 1L << 30}, keys);
  bool ended_well = WIFEXITED(endless_call.status) && WEXITSTATUS(endless_call.status) == 0;
  const long bound = 4 * 1024;
  std::string huge_name = Format("%.0f MB", huge_size / 1e6);
  long spread = std::max({small, large, huge}) - std::min({small, large, huge});
  return {
      {"peak resident, a call on a 1 MB file", MiB(small), "under 4 MiB", small < bound},
      {"peak resident, a call on a 65 MB file", MiB(large), "under 4 MiB", large < bound},
      {"peak resident, a call on a " + huge_name + " file", MiB(huge), "under 4 MiB", huge < bound},
      {"peak resident, 1 MB to " + huge_name, "spread " + MiB(spread), "within 0.5 MiB", spread <= 512},
      {"peak resident, a local call on a 10 MB line", MiB(long_line_peak), "under 4 MiB", long_line_peak < bound},
      {"a local call on a link to /dev/zero (error 75)",
       MiB(endless_call.peak_kib) + ", " + Format("%.2f s", endless_call.seconds) +
           (ended_well ? ", exit 0" : ", failed"),
       "ends, under 4 MiB", ended_well && endless_call.peak_kib < bound},
  };
}

}  // namespace vellorim::bench
