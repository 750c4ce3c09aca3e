#include "day_display.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

#include "calendar/calendar.h"
#include "calendar/prompt_for_date.h"
#include "caller/caller_profile.h"
#include "core/ascii.h"
#include "core/cp437.h"
#include "core/diversions.h"
#include "core/records.h"
#include "data_directory.h"
#include "entries/run_display.h"
#include "terminal/output.h"
#include "tool_error.h"

namespace vellorim::tool {
namespace {

bool IsControl(uint8_t byte) { return (byte < 0x20 && byte != '\t') || byte == 0x7F; }

// The bytes a caller received as the tool hands them out: line ends and, with colour, the
// door's own colour sequences act; every other control byte the text holds (a name a board
// user chose may hold ESC) is shown, as its glyph in UTF-8 and as '?' in code page 437, so
// that it acts neither on the operator's terminal nor on a board's callers.
std::string CallerText(std::string_view sent, const DayDisplayRequest& request) {
  std::string_view line_end = request.charset ? "\r\n" : "\n";
  std::string text;
  for (size_t i = 0; i < sent.size(); ++i) {
    if (sent.substr(i).starts_with("\r\n")) {
      text += line_end;
      ++i;
      continue;
    }
    if (request.ansi) {
      auto sequence = std::find_if(Terminal.ColorSequences.begin(), Terminal.ColorSequences.end(),
                                   [&](const std::string& s) { return !s.empty() && sent.substr(i).starts_with(s); });
      if (sequence != Terminal.ColorSequences.end()) {
        text += *sequence;
        i += sequence->size() - 1;
        continue;
      }
    }
    uint8_t byte = static_cast<uint8_t>(sent[i]);
    if (!request.charset) {
      text += byte == '\t' ? std::string_view("\t") : Cp437Glyph(byte);
    } else if (IsControl(byte)) {
      text += *request.charset == Charset::Utf8 ? Cp437Glyph(byte) : std::string_view("?");
    } else {
      text += static_cast<char>(byte);
    }
  }
  return text;
}

}  // namespace

bool TakeDisplayOption(const Arguments& arguments, size_t& i, DayDisplayRequest& request) {
  if (arguments[i] == "--ansi") {
    request.ansi = true;
    return true;
  }
  if (arguments[i] != "--charset") return false;
  std::string value = LowerCasedAscii(++i < arguments.size() ? arguments[i] : "");
  if (value == "cp437") {
    request.charset = Charset::Cp437;
  } else if (value == "utf-8") {
    request.charset = Charset::Utf8;
  } else {
    throw UsageError("--charset takes cp437 or utf-8");
  }
  return true;
}

std::optional<std::string> DisplayDay(const DayDisplayRequest& request) {
  DoorSession session(request.year, request.directory);
  Charset typed_in = LineCharset(request.entry);
  std::optional<MonthAndDay> date = JudgeDateEntry(request.entry, typed_in);
  if (!date) {
    std::fprintf(stderr, " %s%s\n", request.entry.c_str(), kDateRejection);
    // 29 February, rejected in a common year: the year to ask for is the fix.
    if (!IsLeapYear(request.year)) {
      MonthLengths[1] = 29;
      if (JudgeDateEntry(request.entry, typed_in)) {
        int leap = request.year + 1;
        while (!IsLeapYear(leap)) ++leap;
        std::fprintf(stderr, "vellorim-data: %d is no leap year: give one with --year, such as --year %d\n",
                     request.year, leap);
      }
    }
    return std::nullopt;
  }
  DescribeDate(date->month, date->day);
  Caller.GraphicsMode = request.ansi ? "COLOR" : "";
  DeriveCallerProfile();
  Terminal.CallerCharset = request.charset.value_or(Charset::Cp437);
  Call.PortNumber = 1;  // a caller on the recording line receives every byte; nothing pages
  // What the display run sends to clear the caller's screen, for finding where it does.
  ClearScreen();
  const std::string clear = std::exchange(session.kit.sent, {});
  try {
    RunDisplay();
  } catch (const DoorFailure& failure) {
    std::string shown = session.directory.Native().empty() ? "." : session.directory.Native();
    std::string file = failure.File().empty() ? "the entry files in " + shown : session.host.Native(failure.File());
    throw ToolError(ReadFailure(file, failure.Code()));
  }
  std::string_view sent = session.kit.sent;
  return CallerText(sent.substr(sent.find(clear) + clear.size()), request);
}

}  // namespace vellorim::tool
