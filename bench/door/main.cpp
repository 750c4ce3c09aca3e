// The door's benchmark table: every figure measured side by side in one run, on data made
// for it, with its aim. Run by `make bench`, never by `make test`:
//
//   build/door_bench [ROUNDS] [DOORS]
//
// ROUNDS: timed runs of each program, in turn with the programs it is compared with (default
// 30; a ratio is the median of the rounds' ratios, the aim is held to it); DOORS: the most
// doors at once (default 4,000, fewer when the machine has fewer pseudo-terminals free),
// counted at 300, 1,000 and DOORS.
//
// Each figure gives the load while it was taken; one taken above a load of half the
// processors is marked, since others' work then sets what it shows.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "data.h"
#include "e2e/door_process.h"
#include "figures.h"

namespace vellorim::bench {
namespace {

std::string CpuModel() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (line.starts_with("model name")) return line.substr(line.find(':') + 2);
  }
  return "unknown processor";
}

// The load averages over 1, 5 and 15 minutes, as uptime shows them.
std::string Load() {
  std::ifstream loadavg("/proc/loadavg");
  std::string one, five, fifteen;
  loadavg >> one >> five >> fifteen;
  return one + ", " + five + ", " + fifteen;
}

std::string Padded(const std::string& text, size_t width) { return text + std::string(width - text.size(), ' '); }

// A Markdown table, each column as wide as its widest cell.
void Print(const Figures& figures, double loaded) {
  std::vector<std::vector<std::string>> rows = {{"figure", "measured", "aim", "load", "met"}};
  for (const Figure& figure : figures) {
    bool marked = figure.load > loaded;
    rows.push_back({figure.what, figure.measured, figure.aim,
                    Format("%.1f", figure.load) + (marked ? " UNDER LOAD" : ""), figure.met ? "yes" : "NO"});
  }
  std::vector<size_t> widths(rows[0].size(), 0);
  for (const auto& row : rows) {
    for (size_t column = 0; column < row.size(); ++column)
      widths[column] = std::max(widths[column], row[column].size());
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    std::string line = "|", rule = "|";
    for (size_t column = 0; column < rows[i].size(); ++column) {
      line += " " + Padded(rows[i][column], widths[column]) + " |";
      rule += std::string(widths[column] + 2, '-') + "|";
    }
    std::printf("%s\n", line.c_str());
    if (i == 0) std::printf("%s\n", rule.c_str());
  }
}

}  // namespace
}  // namespace vellorim::bench

int main(int argc, char** argv) {
  using namespace vellorim::bench;
  int rounds = argc > 1 ? std::atoi(argv[1]) : 30;
  int doors = argc > 2 ? std::atoi(argv[2]) : 4000;
  vellorim::e2e::DoorDirectory scratch;
  Setup setup{(std::filesystem::read_symlink("/proc/self/exe").parent_path() / "vellorim").string(),
              scratch.path,
              scratch.path + "/large",
              scratch.path + "/reminders",
              scratch.path + "/small",
              rounds};
  for (const std::string& directory : {setup.large, setup.reminders, setup.small}) {
    std::filesystem::create_directory(directory);
    WriteDoorFiles(directory, Line::Uart);
  }
  uint64_t large_size = WriteMonthFile(setup.large + "/MIRAL.JUL", 1'000'000);
  WriteReminderFile(setup.reminders + "/MIRAL.JUL", 1'000'000);
  uint64_t small_size = WriteMonthFile(setup.small + "/MIRAL.JUL", 15'500);

  std::time_t now = std::time(nullptr);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
  std::printf(
      "Vellorim benchmarks, %s, %s, %ld cores (nproc), load average at the start %s;\n"
      "month files of %.1f MB and %.1f MB, %d runs each\n\n",
      date, CpuModel().c_str(), sysconf(_SC_NPROCESSORS_ONLN), Load().c_str(), large_size / 1e6, small_size / 1e6,
      rounds);
  std::fflush(stdout);

  std::vector<int> door_counts;
  for (int count : {300, 1000, doors}) {
    if (count <= doors && (door_counts.empty() || count > door_counts.back())) door_counts.push_back(count);
  }
  const std::vector<std::function<Figures()>> parts = {
      [&] { return SpeedFigures(setup); },      [&] { return ReminderFigures(setup); },
      [&] { return DebianYearFigures(setup); }, [&] { return StartupFigures(setup); },
      [&] { return MemoryFigures(setup); },     [&] { return LineWriteFigures(setup); },
      [&] { return IdleFigures(setup, 10); },   [&] { return ManyDoorsFigures(setup, door_counts); },
  };
  Figures figures;
  for (const auto& part : parts) {
    double before = OneMinuteLoad();
    Figures taken = part();
    double load = std::max(before, OneMinuteLoad());
    for (Figure& figure : taken) {
      if (figure.load == 0) figure.load = load;
    }
    figures.insert(figures.end(), taken.begin(), taken.end());
  }
  double loaded = sysconf(_SC_NPROCESSORS_ONLN) / 2.0;
  Print(figures, loaded);
  std::printf(
      "\nThe load is the highest one-minute load average while a figure was taken; UNDER LOAD: above half\n"
      "the processors (%.1f), where others' work decides what the figure shows.\n",
      loaded);
  std::printf("Load average at the end: %s\n", Load().c_str());
  return 0;
}
