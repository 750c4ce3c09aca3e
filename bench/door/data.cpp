#include "data.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "e2e/door_process.h"

namespace vellorim::bench {
namespace {

constexpr int kDays = 31;
constexpr size_t kTextLength = 53;  // with the ten columns in front and CR LF, 65 bytes

// A file written in blocks of 1 MiB. Through a stream's default 8 KiB buffer the page cache
// keeps the file in small scattered pages that every reader, cat as much as the door, then
// copies at half the speed of a file copied or read from disk, and by a varying amount from
// one run to the next.
struct BlockFile {
  explicit BlockFile(const std::string& path) {
    out.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    out.open(path, std::ios::binary);
  }
  std::vector<char> buffer = std::vector<char>(1 << 20);
  std::ofstream out;
};

std::string EntryLine(char letter, int day, int year, char flag, const std::string& text) {
  char head[16];
  std::snprintf(head, sizeof head, "%c07%02d%04d%c", letter, day, year % 10000, flag);
  return head + text + "\r\n";
}

// Lines as WriteMonthFile describes them, one in `reminder_every` a reminder; each gives the
// file's size.
uint64_t WriteEntries(const std::string& path, int lines, int reminder_every) {
  const char letters[] = "BDHIS";
  BlockFile file(path);
  uint64_t size = 0;
  int reminders = 0;
  for (int n = 0; n < lines; ++n) {
    bool reminder = n % reminder_every == reminder_every / 2;
    char flag = n % 100 == 99 ? 'C' : n % 10 == 9 ? static_cast<char>('1' + n / 10 % 7) : ' ';
    int day = n % kDays + 1;
    std::string text = "Entry " + std::to_string(n) + " of day " + std::to_string(day) +
                       ", a line of about the usual length for an entry file";
    text.resize(kTextLength, '.');
    std::string line;
    if (!reminder) {
      line = EntryLine(letters[n % 5], day, 1800 + n % 200, flag, text);
    } else if (reminder_every == 100) {
      line = EntryLine('R', day, 1800 + n % 200, flag, text);  // as the month file always had it
    } else {
      int kind = reminders++ % 40;
      int range_end = kind == 0 ? 0 : kind % 4 == 1 ? 700 + std::min(day + 7, kDays) : 0;
      line = EntryLine('R', kind == 0 ? 0 : day, range_end, flag, text);
    }
    file.out << line;
    size += line.size();
  }
  return size;
}

}  // namespace

double OneMinuteLoad() {
  std::ifstream loadavg("/proc/loadavg");
  double one = 0;
  loadavg >> one;
  return one;
}

void WriteFile(const std::string& path, std::string_view bytes) { std::ofstream(path, std::ios::binary) << bytes; }

void WriteDoorFiles(const std::string& directory, Line line) {
  WriteFile(directory + "/MIRALCON.CFG",
            line == Line::Fossil ? "BBSNAME=Bench\r\nFOSSIL=YES\r\n" : "BBSNAME=Bench\r\n");
  WriteFile(directory + "/DOOR.SYS", e2e::DoorSys({{1, line == Line::Local ? "COM0:" : "COM1:"},
                                                   {2, "19200"},
                                                   {3, "8"},
                                                   {5, "19200"},
                                                   {10, "Bench Caller"},
                                                   {15, "50"},
                                                   {19, "60"},
                                                   {20, "GR"},
                                                   {21, "0"}}));
}

uint64_t WriteMonthFile(const std::string& path, int lines) { return WriteEntries(path, lines, 100); }

uint64_t WriteReminderFile(const std::string& path, int lines) { return WriteEntries(path, lines, 6); }

void WriteCalendarFile(const std::string& entry_file, const std::string& path) {
  std::ifstream in(entry_file, std::ios::binary);
  BlockFile file(path);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    file.out << line.substr(1, 2) << '/' << line.substr(3, 2) << '\t' << line.substr(5, 4) << ' ' << line.substr(10)
             << '\n';
  }
}

void WriteDisplayFile(const std::string& path, int lines) {
  // Six headings, four separators, the blank line before the reminders and the closing one.
  int entries = lines - 12;
  const char letters[] = "BDHISR";
  std::string file;
  for (int n = 0; n < entries; ++n) {
    char letter = letters[n * 6 / entries];
    file += EntryLine(letter, 4, letter == 'R' ? 0 : 1800 + n, ' ', "An entry that fits on one screen line");
  }
  WriteFile(path, file);
}

}  // namespace vellorim::bench
