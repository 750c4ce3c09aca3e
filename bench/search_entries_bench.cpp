// Times SearchEntries alone, in-process, against its floor: the same file read in the same
// blocks and scanned for the same marks by the same scan code, with no work a line. Each
// round runs the floor and the search right after each other for the same date; a figure is
// the median of the rounds' ratios, so that the machine's load falls on both or on a few
// rounds only. Once for each scan path the processor runs, on the usual mix and on the
// reminder-heavy file; then the floor of the door's path for other block sizes. Run by
// `make bench`:
//
//   build/search_entries_bench [LINES] [ROUNDS]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "calendar/calendar.h"
#include "core/records.h"
#include "data.h"
#include "e2e/door_process.h"
#include "entries/entry_line.h"
#include "entries/search_entries.h"
#include "linux/host.h"
#include "linux/processor.h"
#include "linux/serial_kit.h"
#include "platform/byte_scan.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kDoorBlock = 256 * 1024;  // the door's reads (platform/text_file.cpp)
constexpr char kFile[] = "MIRAL.JUL";

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Counts the marked lines, and does nothing else with them.
struct Counter : vellorim::MarkedLineVisitor {
  bool Visit(const char*, const char*) override {
    ++lines;
    return true;
  }
  size_t lines = 0;
};

// A buffer for reads of a block size: a line end in front, as the scan reads the byte before
// where it starts, and room behind for what it reads past the end.
class Blocks {
 public:
  explicit Blocks(size_t block) : block_(block), storage_(new char[block + 2 * vellorim::kScanOverread]) {
    start_ = storage_.get() + vellorim::kScanOverread;
    start_[-1] = '\n';
  }

  // The floor: the file read to its end, each block scanned for the marks of Date's month
  // file with its lines' ends. Gives the marked lines.
  size_t ReadAndScan(const char* path) {
    vellorim::LineMarks marks = vellorim::EntryLineMarks();
    Counter counter;
    int fd = open(path, O_RDONLY);
    for (ssize_t n; (n = read(fd, start_, block_)) > 0;) {
      std::memset(start_ + n, '\n', vellorim::kScanOverread);
      vellorim::VisitMarked(start_, start_ + n, start_ + n, marks, counter);
    }
    close(fd);
    return counter.lines;
  }

 private:
  size_t block_;
  std::unique_ptr<char[]> storage_;
  char* start_;
};

struct Rounds {
  std::vector<double> search, floor, ratio;
  size_t marked_lines = 0;  // of the last round's date
};

// The floor and the search, each right after the other, for each day of July in turn.
Rounds TimeRounds(Blocks& blocks, int rounds) {
  Rounds times;
  for (int round = 0; round < rounds; ++round) {
    vellorim::DescribeDate(7, 1 + round % 31);
    Clock::time_point start = Clock::now();
    times.marked_lines = blocks.ReadAndScan(kFile);
    times.floor.push_back(SecondsSince(start));
    start = Clock::now();
    vellorim::SearchEntries();
    times.search.push_back(SecondsSince(start));
    times.ratio.push_back(times.search.back() / times.floor.back());
  }
  return times;
}

// The search, its floor, their ratio, and what the search spends beyond the floor on each
// marked line, which it judges and the floor passes over.
void PrintRounds(const char* file, double megabytes, const std::string& path_name, const Rounds& times) {
  double search = Median(times.search);
  double floor = Median(times.floor);
  std::printf(
      "SearchEntries, %s, scan %s: %.2f ms (%.1f GB/s); its floor: %.2f ms; search / floor %.2f "
      "(median of %zu rounds' ratios; load %.1f); %zu marked lines, %.1f ns each beyond the floor\n",
      file, path_name.c_str(), search * 1e3, megabytes / 1e3 / search, floor * 1e3, Median(times.ratio),
      times.ratio.size(), vellorim::bench::OneMinuteLoad(), times.marked_lines,
      (search - floor) * 1e9 / static_cast<double>(std::max<size_t>(1, times.marked_lines)));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  int lines = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
  int rounds = argc > 2 ? std::atoi(argv[2]) : 41;
  vellorim::e2e::DoorDirectory scratch;
  if (chdir(scratch.path.c_str()) != 0) return 1;

  vellorim::LinuxSerialKit kit;
  vellorim::LinuxHost host(kit);
  vellorim::InstallHost(host);
  vellorim::ResetCallRecords();
  vellorim::Date.Year = 2024;
  const std::pair<vellorim::ScanPath, const char*> paths[] = {{vellorim::ScanPath::Plain, "plain loop"},
                                                              {vellorim::ScanPath::Vector16, "16 bytes"},
                                                              {vellorim::ScanPath::Vector32, "32 bytes"},
                                                              {vellorim::ScanPath::Vector64, "64 bytes"}};
  vellorim::UseWidestScanPath();
  const vellorim::ScanPath widest = vellorim::ChosenScanPath();
  std::printf(
      "The floor: %s read in blocks of %zu KiB and scanned for the search's marks with their line ends by\n"
      "the door's scan code, nothing done with the lines; %ld processors, load at the start %.1f.\n",
      kFile, kDoorBlock / 1024, sysconf(_SC_NPROCESSORS_ONLN), vellorim::bench::OneMinuteLoad());
  Blocks door_blocks(kDoorBlock);
  for (bool reminders : {false, true}) {
    double megabytes =
        (reminders ? vellorim::bench::WriteReminderFile(kFile, lines) : vellorim::bench::WriteMonthFile(kFile, lines)) /
        1e6;
    char file[64];
    std::snprintf(file, sizeof file, "%.1f MB %s", megabytes, reminders ? "reminder-heavy" : "usual mix");
    for (const auto& [path, name] : paths) {
      if (!vellorim::ScanPathRuns(path)) continue;
      vellorim::ChooseScanPath(path);
      std::string path_name = std::string(name) + (path == widest ? " (the door's)" : "");
      PrintRounds(file, megabytes, path_name, TimeRounds(door_blocks, path == vellorim::ScanPath::Plain ? 3 : rounds));
    }
    // The block sizes in turn in each round, so that all see the same machine.
    vellorim::ChooseScanPath(widest);
    const size_t sizes_kib[] = {64, 128, 256, 512, 1024};
    std::vector<Blocks> blocks;
    for (size_t kib : sizes_kib) blocks.emplace_back(kib * 1024);
    std::vector<std::vector<double>> floors(blocks.size());
    for (int round = 0; round < rounds; ++round) {
      vellorim::DescribeDate(7, 1 + round % 31);
      for (size_t size = 0; size < blocks.size(); ++size) {
        Clock::time_point start = Clock::now();
        blocks[size].ReadAndScan(kFile);
        floors[size].push_back(SecondsSince(start));
      }
    }
    for (size_t size = 0; size < blocks.size(); ++size) {
      std::printf("  the floor of the door's path on the %s with reads of %4zu KiB: %.2f ms (median of %d)\n", file,
                  sizes_kib[size], Median(floors[size]) * 1e3, rounds);
    }
  }
  return 0;
}
