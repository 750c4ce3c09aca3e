// Times SearchEntries over generated entry files of realistic and of large size.
// Built and run by hand (see search_entries_bench.sh); never part of `make test`.
//
//   bench/search_entries_bench.sh [LINES_PER_DAY] [SEARCHES]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "calendar/calendar.h"
#include "control/read_config.h"
#include "entries/entry_tables.h"
#include "platform/linux_host.h"

namespace {

// A month file with lines_per_day lines for every day of the month, letters and flags mixed.
void WriteMonthFile(const std::string& path, int month, int lines_per_day) {
  std::ofstream out(path, std::ios::binary);
  const char letters[] = "BDHIRS";
  const char flags[] = "   1234567C";
  char line[160];
  for (int day = 1; day <= 31; ++day) {
    for (int n = 0; n < lines_per_day; ++n) {
      std::snprintf(line, sizeof line, "%c%02d%02d%04d%cAn entry of about the usual length, number %d of day %d, "
                    "with some words after it.\r\n",
                    letters[n % 6], month, day, 1800 + n % 200, flags[n % 11], n, day);
      out << line;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  int lines_per_day = argc > 1 ? std::atoi(argv[1]) : 100;
  int searches = argc > 2 ? std::atoi(argv[2]) : 200;
  char pattern[] = "/tmp/vellorim-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  std::string dir = pattern;
  WriteMonthFile(dir + "/MIRAL.JUL", 7, lines_per_day);
  WriteMonthFile(dir + "/MIRAL.LCL", 7, lines_per_day / 10 + 1);
  WriteMonthFile(dir + "/MIRAL.BIR", 7, lines_per_day / 10 + 1);
  if (chdir(dir.c_str()) != 0) return 1;

  vellorim::LinuxHost host;
  vellorim::InstallHost(host);
  vellorim::CreateEntryTables();
  vellorim::Date.Year = 2024;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < searches; ++i) {
    vellorim::DescribeDate(7, 1 + i % 31);
    vellorim::SearchEntries();
  }
  std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
  auto bytes = std::filesystem::file_size(dir + "/MIRAL.JUL") + std::filesystem::file_size(dir + "/MIRAL.LCL") +
               std::filesystem::file_size(dir + "/MIRAL.BIR");
  std::printf("%d lines per day (%.1f MB read per search): %.3f ms per search, %.0f MB/s\n", lines_per_day,
              bytes / 1e6, elapsed.count() / searches, bytes / 1e6 * searches / (elapsed.count() / 1000));
  std::filesystem::remove_all(dir);
  return 0;
}
