#include "calendar/prompt_for_date.h"

#include <optional>
#include <string>
#include <string_view>

#include "calendar/calendar.h"
#include "core/read_number.h"
#include "core/records.h"
#include "terminal/output.h"
#include "terminal/read_line.h"
#include "terminal/serial/serial_ops.h"

namespace vellorim {
namespace {

constexpr char kPrompt[] = " Enter date in the form MM/DD or press [enter] to quit: ";
constexpr size_t kEntryLengthLimit = 5;

// An empty line, the entry as typed in white with the rejection in light red, an empty line.
void RejectEntry(const std::string& entry) {
  SendNewLine();
  SetColor(TextColor::White);
  SendText(" " + entry, KeysCharset());  // the keys as typed, whatever they look like
  SetColor(TextColor::LightRed);
  SendLine(kDateRejection);
  SendNewLine();
}

}  // namespace

std::optional<MonthAndDay> JudgeDateEntry(std::string_view entry, Charset keys_charset) {
  if (CharacterCount(entry, keys_charset) > kEntryLengthLimit) return std::nullopt;
  size_t slash = entry.find('/');
  if (slash == std::string_view::npos || slash == 0) return std::nullopt;
  if (slash == entry.size() - 1) return std::nullopt;
  int month = RoundedDown(ReadNumber(entry.substr(0, slash)));
  if (month < 1 || month > 12) return std::nullopt;
  int day = RoundedDown(ReadNumber(entry.substr(slash + 1)));
  if (day < 1 || day > DaysInMonth(month)) return std::nullopt;
  return MonthAndDay{month, day};
}

void PromptForDate() {
  for (;;) {
    SendPrompt(TextColor::Yellow, kPrompt, TextColor::LightCyan);
    if (!LocalMode()) SerialFlushInput();  // type-ahead and the LF of a CR LF Enter
    std::string entry = ReadLine();
    EndPrompt();
    if (entry.empty()) {
      Call.QuitRequested = true;
      return;
    }
    if (std::optional<MonthAndDay> date = JudgeDateEntry(entry, KeysCharset())) {
      DescribeDate(date->month, date->day);
      return;
    }
    RejectEntry(entry);
  }
}

}  // namespace vellorim
