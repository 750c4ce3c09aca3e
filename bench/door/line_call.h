// A whole call on a caller's line, as a board makes it: the door started on a pseudo-terminal
// that the bench reads as the caller's modem would. The bench answers the date prompt with a
// date and the next prompt with Enter, then hangs up at the goodbye, which spares the door's
// pause before it hands the line back.
#pragma once

#include <string>

namespace vellorim::bench {

struct LineCall {
  double seconds = 0;          // from the start to the goodbye on the line
  double seconds_to_exit = 0;  // from the start to the door's exit, the line hung up at the goodbye
  std::string display;         // what the line received between the date and the next prompt
  bool ended_well = false;     // every reply came and the door ended with exit 0
  long peak_kib = 0;
};

// A call on the door directory (whose drop file names COM1) that asks for `date` ("7/4"),
// or quits at the first prompt when it is empty.
LineCall CallOnLine(const std::string& door, const std::string& directory, const std::string& date);

}  // namespace vellorim::bench
