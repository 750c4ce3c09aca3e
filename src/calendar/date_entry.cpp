/*
 * Asks for a date in a loop that ends in one of two ways, with QuitRequested set by an empty line
 * or with Date filled by DescribeDate.
 */
#include "calendar/date_entry.h"

#include "calendar/chosen_date.h"
#include "control/call_state.h"
#include "control/read_number.h"
#include "terminal/input.h"
#include "terminal/output.h"
#include "terminal/serial/serial_ops.h"

namespace vellorim {

void PromptForDate() {
  for (;;) {
    SetColor(TextColor::Yellow);
    SendText(" Enter date in the form MM/DD or press [enter] to quit: ");
    std::string entry = ReadLine();
    if (entry.empty()) {
      Call.QuitRequested = true;
      return;
    }
    size_t slash = entry.find('/');
    if (slash == std::string::npos) continue;
    int month = RoundedDown(ReadNumber(entry.substr(0, slash)));
    int day = RoundedDown(ReadNumber(entry.substr(slash + 1)));
    // The month is tested first because DaysInMonth uses it as an index; 2/29 passes only while
    // February has 29 days.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(month)) continue;
    DescribeDate(month, day);
    return;
  }
}

}  // namespace vellorim
