// Times SearchEntries alone, in-process, over a generated month file and the same bytes read
// plainly in blocks, once for each scan path the processor runs: how close the search comes
// to a sequential read. Run by `make bench`:
//
//   build/search_entries_bench [LINES] [SEARCHES]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "calendar/calendar.h"
#include "core/records.h"
#include "data.h"
#include "e2e/door_process.h"
#include "entries/search_entries.h"
#include "linux/host.h"
#include "linux/serial_kit.h"
#include "platform/byte_scan.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The file read to its end in 128 KiB blocks into an aligned buffer, nothing else done.
double PlainRead(const char* path) {
  constexpr size_t kBlock = 128 * 1024;
  std::unique_ptr<char[]> storage(new char[kBlock + 64]);
  char* buffer = storage.get() + (64 - reinterpret_cast<uintptr_t>(storage.get()) % 64);
  Clock::time_point start = Clock::now();
  int fd = open(path, O_RDONLY);
  while (read(fd, buffer, kBlock) > 0) {
  }
  close(fd);
  return SecondsSince(start);
}

// The fastest search of each day of July on the month file in the current directory, and the
// fastest plain read of the file between them.
void TimeSearches(const char* file, double megabytes, const char* path_name, int searches) {
  double search = std::numeric_limits<double>::max();
  double read = std::numeric_limits<double>::max();
  for (int i = 0; i < searches; ++i) {
    vellorim::DescribeDate(7, 1 + i % 31);
    Clock::time_point start = Clock::now();
    vellorim::SearchEntries();
    search = std::min(search, SecondsSince(start));
    read = std::min(read, PlainRead("MIRAL.JUL"));
  }
  std::printf("SearchEntries, %s, scan %s: %.1f ms (%.2f GB/s); a plain read: %.1f ms; ratio %.2f; fastest of %d\n",
              file, path_name, search * 1e3, megabytes / 1e3 / search, read * 1e3, search / read, searches);
}

}  // namespace

int main(int argc, char** argv) {
  int lines = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
  int searches = argc > 2 ? std::atoi(argv[2]) : 31;
  vellorim::e2e::DoorDirectory scratch;
  if (chdir(scratch.path.c_str()) != 0) return 1;

  vellorim::LinuxSerialKit kit;
  vellorim::LinuxHost host(kit);
  vellorim::InstallHost(host);
  vellorim::ResetCallRecords();
  vellorim::Date.Year = 2024;
  const std::pair<vellorim::ScanPath, const char*> paths[] = {{vellorim::ScanPath::Plain, "plain loop"},
                                                              {vellorim::ScanPath::Vector16, "16 bytes"},
                                                              {vellorim::ScanPath::Vector32, "32 bytes"}};
  const vellorim::ScanPath widest = vellorim::ChosenScanPath();
  for (bool reminders : {false, true}) {
    double megabytes = (reminders ? vellorim::bench::WriteReminderFile("MIRAL.JUL", lines)
                                  : vellorim::bench::WriteMonthFile("MIRAL.JUL", lines)) / 1e6;
    char file[64];
    std::snprintf(file, sizeof file, "%.1f MB %s", megabytes, reminders ? "reminder-heavy" : "usual mix");
    for (const auto& [path, name] : paths) {
      if (!vellorim::ScanPathRuns(path)) continue;
      vellorim::ChooseScanPath(path);
      std::string path_name = std::string(name) + (path == widest ? " (the door's)" : "");
      TimeSearches(file, megabytes, path_name.c_str(), path == vellorim::ScanPath::Plain ? 3 : searches);
    }
  }
  return 0;
}
