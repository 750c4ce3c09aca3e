#include <optional>
#include <string>
#include <string_view>

#include "calendar/calendar.h"
#include "calendar/date_entry.h"
#include "core/read_number.h"
#include "core/records.h"
#include "terminal/input.h"
#include "terminal/output.h"
#include "terminal/serial/serial_ops.h"

namespace vellorim {
namespace {

constexpr char kPrompt[] = " Enter date in the form MM/DD or press [enter] to quit: ";
constexpr char kRejection[] = " << NOT A VALID DATE!";
constexpr size_t kMaxEntryLength = 5;

struct MonthAndDay {
  int month = 0;
  int day = 0;
};

void ShowPrompt() {
  SetColor(TextColor::Yellow);
  SendText(kPrompt);
  SetColor(TextColor::LightCyan);
  SendText("");  // the caller's terminal takes the colour of the echo before the typing
}

// The month and day of an entry, or none when the entry is not a valid date. The tests
// run in a fixed order; the first that fails decides.
std::optional<MonthAndDay> JudgeEntry(const std::string& entry) {
  if (entry.size() > kMaxEntryLength) return std::nullopt;
  size_t slash = entry.find('/');
  if (slash == std::string::npos || slash == 0) return std::nullopt;
  if (slash == entry.size() - 1) return std::nullopt;
  int month = RoundedDown(ReadNumber(std::string_view(entry).substr(0, slash)));
  if (month < 1 || month > 12) return std::nullopt;
  int day = RoundedDown(ReadNumber(std::string_view(entry).substr(slash + 1)));
  if (day < 1 || day > DaysInMonth(month)) return std::nullopt;
  return MonthAndDay{month, day};
}

// An empty line, the entry as typed in white with the rejection in light red, an empty line.
void RejectEntry(const std::string& entry) {
  SendNewLine();
  SetColor(TextColor::White);
  SendText(" " + entry);
  SetColor(TextColor::LightRed);
  SendLine(kRejection);
  SendNewLine();
}

}  // namespace

void PromptForDate() {
  for (;;) {
    ShowPrompt();
    if (!LocalMode()) SerialFlushInput();  // type-ahead and the LF of a CR LF Enter
    std::string entry = ReadLine();
    if (entry.empty()) {
      Call.QuitRequested = true;
      return;
    }
    if (std::optional<MonthAndDay> date = JudgeEntry(entry)) {
      DescribeDate(date->month, date->day);
      return;
    }
    RejectEntry(entry);
  }
}

}  // namespace vellorim
