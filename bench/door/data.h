// The benchmarks' data, generated afresh in a scratch directory (an e2e::DoorDirectory): door
// directories holding MIRALCON.CFG, a drop file and entry files, and the same entries in the
// BSD calendar format.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vellorim::bench {

void WriteFile(const std::string& path, std::string_view bytes);

// The machine's one-minute load average, which every figure is given with.
double OneMinuteLoad();

// How a door directory's caller comes in.
enum class Line { Local, Uart, Fossil };

// MIRALCON.CFG and DOOR.SYS for a caller whose terminal takes colour and never pages.
void WriteDoorFiles(const std::string& directory, Line line);

// Entry lines of July, the same number for each of its 31 days, of 65 bytes each: births,
// deaths, celebrations, religious occasions and events in turn, as a month file imported
// from calendar data holds them, one line in a hundred a reminder; most without a day flag,
// one in ten with a weekday digit, one in a hundred a continuation. Gives the file's size.
uint64_t WriteMonthFile(const std::string& path, int lines);
// The same with one line in six a reminder, as a file of a board's own dates may hold: most
// on a day, one in four over a range of a week, one in forty every day of the month.
uint64_t WriteReminderFile(const std::string& path, int lines);

// The lines of an entry file as BSD calendar lines ("07/04<TAB>1900 text").
void WriteCalendarFile(const std::string& entry_file, const std::string& path);

// A month file whose July 4th shows `lines` screen lines: entries in five categories and
// reminders, none longer than a screen line.
void WriteDisplayFile(const std::string& path, int lines);

}  // namespace vellorim::bench
