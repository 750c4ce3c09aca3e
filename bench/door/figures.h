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
};
using Figures = std::vector<Figure>;

// What every figure works from: the door, a scratch directory, door directories for a local
// call on a 65 MB and on a 1 MB month file, and the number of timed runs.
struct Setup {
  std::string door;
  std::string scratch;
  std::string large;
  std::string small;
  int rounds;  // timed runs of each program, interleaved with the others
};

// A whole local call on the 65 MB month file against wc -l, grep and BSD calendar.
Figures SpeedFigures(const Setup& setup);
// Peak resident size of calls on a 1 MB and a 65 MB file, and on files without bounds.
Figures MemoryFigures(const Setup& setup);
// A call that quits at the first prompt against /bin/true.
Figures StartupFigures(const Setup& setup);
// Writes to the caller's line during a display of 400 lines.
Figures LineWriteFigures(const Setup& setup);
// CPU time at the date prompt, locally on a terminal and on a pipe pair.
Figures IdleFigures(const Setup& setup, double seconds);
// Many doors at once on pseudo-terminals.
Figures ManyDoorsFigures(const Setup& setup, int doors);

std::string Format(const char* format, double value);

}  // namespace vellorim::bench
