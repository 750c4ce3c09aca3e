// Each figure of the benchmark table: what was measured, the result, the aim and whether the
// result meets it.
#pragma once

#include <string>
#include <vector>

namespace vellorim::bench {

struct Figure {
  std::string what;
  std::string measured;
  std::string aim;
  bool met;
  // The highest one-minute load average seen while it was taken, or (doors at once, which
  // raise it themselves) the one before it; 0 until the figure's part is done.
  double load = 0;
};
using Figures = std::vector<Figure>;

// What every figure works from: the door, a scratch directory, door directories for a call
// on a line on a 65 MB month file of the usual mix, on one where one line in six is a
// reminder, and on a 1 MB one, and the number of timed runs.
struct Setup {
  std::string door;
  std::string scratch;
  std::string large;
  std::string reminders;
  std::string small;
  int rounds;  // timed runs of each program, interleaved with the others
};

// A call on the 65 MB usual mix against cat, wc -l, grep and BSD calendar.
Figures SpeedFigures(const Setup& setup);
// A call on the reminder-heavy file against cat.
Figures ReminderFigures(const Setup& setup);
// A call on a year imported from Debian's calendar files against BSD calendar on them.
Figures DebianYearFigures(const Setup& setup);
// Peak resident size of calls on files of 1 MB to 650 MB, and on files without bounds.
Figures MemoryFigures(const Setup& setup);
// A call that quits at the first prompt against /bin/true.
Figures StartupFigures(const Setup& setup);
// Writes to the caller's line during a display of 400 lines.
Figures LineWriteFigures(const Setup& setup);
// CPU time at the date prompt, locally on a terminal and on a pipe pair.
Figures IdleFigures(const Setup& setup, double seconds);
// Many doors at once on pseudo-terminals, for each count as far as the machine has
// pseudo-terminals free: the echo of keys typed on all of them at once, a date shown on
// each, memory at the prompt before and after it, CPU at the prompt.
Figures ManyDoorsFigures(const Setup& setup, const std::vector<int>& counts);

std::string Format(const char* format, double value);
double MedianOf(std::vector<double> values);

}  // namespace vellorim::bench
