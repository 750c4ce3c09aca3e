// Whole local calls run to their end: speed against other programs on the same file, start-up,
// and peak resident size.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "data.h"
#include "figures.h"
#include "process.h"

namespace vellorim::bench {
namespace {

constexpr double kMiB = 1024;  // KiB

struct Contender {
  Command command;
  std::string input;
  int rounds;
  double best = std::numeric_limits<double>::max();
};

// The fastest of each contender's runs, run in turn so that all see the same machine.
void TimeSideBySide(std::vector<Contender>& contenders) {
  int most = 0;
  for (const Contender& contender : contenders) most = std::max(most, contender.rounds);
  for (int round = 0; round < most; ++round) {
    for (Contender& contender : contenders) {
      if (round >= contender.rounds) continue;
      contender.best = std::min(contender.best, RunToEnd(contender.command, contender.input).seconds);
    }
  }
}

Figure Ratio(const std::string& what, const Contender& door, const Contender& other, double aim) {
  double ratio = door.best / other.best;
  return {what, Format("%.2f", ratio) + " (" + Format("%.1f", door.best * 1e3) + " ms against " +
                    Format("%.1f", other.best * 1e3) + " ms)",
          "at most " + Format("%.2f", aim), ratio <= aim};
}

std::string KeysFile(const Setup& setup, const std::string& name, const std::string& keys) {
  std::string path = setup.scratch + "/" + name;
  WriteFile(path, keys);
  return path;
}

long PeakKib(const Setup& setup, const std::string& directory, const std::string& keys) {
  long peak = 0;
  for (int run = 0; run < 3; ++run) peak = std::max(peak, RunToEnd({{setup.door}, directory}, keys).peak_kib);
  return peak;
}

std::string MiB(long kib) { return Format("%.2f MiB", kib / kMiB); }

}  // namespace

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

Figures SpeedFigures(const Setup& setup) {
  std::string calendar_file = setup.scratch + "/calendar.txt";
  WriteCalendarFile(setup.large + "/MIRAL.JUL", calendar_file);
  std::string keys = KeysFile(setup, "show-a-date", "7/4\r\r");
  std::vector<Contender> contenders = {
      {{{setup.door}, setup.large}, keys, setup.rounds},
      {{{"wc", "-l", "MIRAL.JUL"}, setup.large}, "", setup.rounds},
      {{{"grep", "-c", "-E", "^[BDHIRS]0704", "MIRAL.JUL"}, setup.large}, "", setup.rounds},
  };
  bool calendar = std::filesystem::exists("/usr/bin/calendar");
  if (calendar) {
    contenders.push_back({{{"calendar", "-f", calendar_file, "-t", "20240704", "-A", "0", "-B", "0"}, setup.large},
                          "", std::min(setup.rounds, 3)});
  }
  TimeSideBySide(contenders);
  Figures figures = {
      Ratio("whole call, 65 MB file / wc -l", contenders[0], contenders[1], 1.5),
      Ratio("whole call, 65 MB file / grep -c -E", contenders[0], contenders[2], 0.5),
  };
  if (calendar) {
    figures.push_back(Ratio("whole call / BSD calendar, same entries", contenders[0], contenders[3], 1.0));
  } else {
    figures.push_back({"whole call / BSD calendar, same entries", "calendar not installed", "at most 1.00", false});
  }
  return figures;
}

Figures StartupFigures(const Setup& setup) {
  std::vector<Contender> contenders = {
      {{{setup.door}, setup.small}, KeysFile(setup, "quit-at-once", "\r"), setup.rounds * 2},
      {{{"/bin/true"}, setup.small}, "", setup.rounds * 2},
  };
  TimeSideBySide(contenders);
  return {Ratio("start-up, a call that quits at the prompt / /bin/true", contenders[0], contenders[1], 3.0)};
}

Figures MemoryFigures(const Setup& setup) {
  std::string keys = KeysFile(setup, "show-a-date", "7/4\r\r");
  long small = PeakKib(setup, setup.small, keys);
  long large = PeakKib(setup, setup.large, keys);
  std::string long_line = setup.scratch + "/long-line";
  std::filesystem::create_directory(long_line);
  WriteDoorFiles(long_line, Line::Local);
  WriteFile(long_line + "/MIRAL.JUL", "B07041900 " + std::string(10'000'000, 'x') + "\r\nB07041901 After\r\n");
  long long_line_peak = PeakKib(setup, long_line, keys);
  std::string endless = setup.scratch + "/endless";
  std::filesystem::create_directory(endless);
  WriteDoorFiles(endless, Line::Local);
  std::filesystem::create_symlink("/dev/zero", endless + "/MIRAL.JUL");
  Ended endless_call = RunToEnd({{setup.door}, endless, {}, 1L << 30}, keys);
  bool ended_well = WIFEXITED(endless_call.status) && WEXITSTATUS(endless_call.status) == 0;
  const long bound = 4 * 1024;
  return {
      {"peak resident, a call on a 1 MB file", MiB(small), "under 4 MiB", small < bound},
      {"peak resident, a call on a 65 MB file", MiB(large), "under 4 MiB", large < bound},
      {"peak resident, 65 MB against 1 MB", MiB(large - small), "within 0.5 MiB", std::labs(large - small) <= 512},
      {"peak resident, a call on a 10 MB line", MiB(long_line_peak), "under 4 MiB", long_line_peak < bound},
      {"a call on a link to /dev/zero (error 57)",
       MiB(endless_call.peak_kib) + ", " + Format("%.2f s", endless_call.seconds) + (ended_well ? ", exit 0" : ", failed"),
       "ends, under 4 MiB", ended_well && endless_call.peak_kib < bound},
  };
}

}  // namespace vellorim::bench
