// The door's benchmark table: every figure measured side by side in one run, on data made
// for it, with its aim. Run by `make bench`, never by `make test`:
//
//   build/door_bench [ROUNDS] [DOORS]
//
// ROUNDS: timed runs of each program (default 30; the fastest counts); DOORS: doors at once
// (default 500).
#include <unistd.h>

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

void Print(const Figures& figures) {
  std::printf("| %-53s | %-50s | %-38s | %-3s |\n", "figure", "measured", "aim", "met");
  std::printf("|%s|%s|%s|%s|\n", std::string(55, '-').c_str(), std::string(52, '-').c_str(),
              std::string(40, '-').c_str(), std::string(5, '-').c_str());
  for (const Figure& figure : figures) {
    std::printf("| %-53s | %-50s | %-38s | %-3s |\n", figure.what.c_str(), figure.measured.c_str(),
                figure.aim.c_str(), figure.met ? "yes" : "NO");
  }
}

}  // namespace
}  // namespace vellorim::bench

int main(int argc, char** argv) {
  using namespace vellorim::bench;
  int rounds = argc > 1 ? std::atoi(argv[1]) : 30;
  int doors = argc > 2 ? std::atoi(argv[2]) : 500;
  vellorim::e2e::DoorDirectory scratch;
  Setup setup{(std::filesystem::read_symlink("/proc/self/exe").parent_path() / "vellorim").string(), scratch.path,
              scratch.path + "/large", scratch.path + "/small", rounds};
  std::filesystem::create_directory(setup.large);
  std::filesystem::create_directory(setup.small);
  WriteDoorFiles(setup.large, Line::Local);
  uint64_t large_size = WriteMonthFile(setup.large + "/MIRAL.JUL", 1'000'000);
  WriteDoorFiles(setup.small, Line::Local);
  uint64_t small_size = WriteMonthFile(setup.small + "/MIRAL.JUL", 15'500);

  std::time_t now = std::time(nullptr);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%d", std::localtime(&now));
  std::printf("Vellorim benchmarks, %s, %s, %ld cores; month files of %.1f MB and %.1f MB, %d runs each\n\n", date,
              CpuModel().c_str(), sysconf(_SC_NPROCESSORS_ONLN), large_size / 1e6, small_size / 1e6, rounds);
  std::fflush(stdout);

  Figures figures;
  for (Figures part : {SpeedFigures(setup), StartupFigures(setup), MemoryFigures(setup), LineWriteFigures(setup),
                       IdleFigures(setup, 10), ManyDoorsFigures(setup, doors)}) {
    figures.insert(figures.end(), part.begin(), part.end());
  }
  Print(figures);
  return 0;
}
