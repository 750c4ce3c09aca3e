// The door's benchmark table: every figure measured side by side in one run, on data made
// for it, with its aim. Run by `make bench`, never by `make test`:
//
//   build/door_bench [ROUNDS] [DOORS]
//
// ROUNDS: timed runs of each program (default 30; the fastest and the median are shown, the
// aim is held to the median); DOORS: doors at once (default 300).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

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
void Print(const Figures& figures) {
  Figures rows = {{"figure", "measured", "aim", true}};
  rows.insert(rows.end(), figures.begin(), figures.end());
  size_t what = 0, measured = 0, aim = 0;
  for (const Figure& row : rows) {
    what = std::max(what, row.what.size());
    measured = std::max(measured, row.measured.size());
    aim = std::max(aim, row.aim.size());
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    const Figure& row = rows[i];
    std::printf("| %s | %s | %s | %-3s |\n", Padded(row.what, what).c_str(), Padded(row.measured, measured).c_str(),
                Padded(row.aim, aim).c_str(), i == 0 ? "met" : row.met ? "yes" : "NO");
    if (i == 0) {
      std::printf("|%s|%s|%s|-----|\n", std::string(what + 2, '-').c_str(), std::string(measured + 2, '-').c_str(),
                  std::string(aim + 2, '-').c_str());
    }
  }
}

}  // namespace
}  // namespace vellorim::bench

int main(int argc, char** argv) {
  using namespace vellorim::bench;
  int rounds = argc > 1 ? std::atoi(argv[1]) : 30;
  int doors = argc > 2 ? std::atoi(argv[2]) : 300;
  vellorim::e2e::DoorDirectory scratch;
  Setup setup{(std::filesystem::read_symlink("/proc/self/exe").parent_path() / "vellorim").string(), scratch.path,
              scratch.path + "/large", scratch.path + "/reminders", scratch.path + "/small", rounds};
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
  std::printf("Vellorim benchmarks, %s, %s, %ld cores (nproc), load average at the start %s;\n"
              "month files of %.1f MB and %.1f MB, %d runs each\n\n",
              date, CpuModel().c_str(), sysconf(_SC_NPROCESSORS_ONLN), Load().c_str(), large_size / 1e6,
              small_size / 1e6, rounds);
  std::fflush(stdout);

  Figures figures;
  for (Figures part : {SpeedFigures(setup), ReminderFigures(setup), DebianYearFigures(setup), StartupFigures(setup),
                       MemoryFigures(setup), LineWriteFigures(setup), IdleFigures(setup, 10),
                       ManyDoorsFigures(setup, doors)}) {
    figures.insert(figures.end(), part.begin(), part.end());
  }
  Print(figures);
  std::printf("\nLoad average at the end: %s\n", Load().c_str());
  return 0;
}
