// vellorim-data show: the door's own search and display run for one date, as a caller
// receives it, without paging or a status bar.
#include "show_date.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/read_number.h"
#include "day_display.h"
#include "linux/process.h"
#include "tool_error.h"

namespace vellorim::tool {
namespace {

constexpr size_t kYearDigitsLimit = 4;

int YearOf(const std::string& text) {
  std::optional<int32_t> year = text.size() <= kYearDigitsLimit ? ReadDecimalDigits(text) : std::nullopt;
  if (!year || *year == 0) throw UsageError("--year takes a year from 1 to 9999");
  return *year;
}

DayDisplayRequest ParseShow(const Arguments& arguments) {
  DayDisplayRequest request;
  // The current year is only the default; a later --year replaces it, and the last one given wins.
  request.year = LocalClockNow().year;
  std::vector<std::string> positional;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (TakeDisplayOption(arguments, i, request)) continue;
    if (argument == "--year") {
      // Steps onto the value, so the loop does not see it as a positional argument. In "--year
      // --ansi" the second word is taken as the year and YearOf refuses it.
      if (++i == arguments.size()) throw UsageError("--year needs a year");
      request.year = YearOf(arguments[i]);
    } else if (argument.starts_with("--")) {
      throw UsageError("unknown option " + argument);
    } else {
      positional.push_back(argument);
    }
  }
  if (positional.empty() || positional.size() > 2) throw UsageError("show takes a date and one directory at most");
  request.entry = positional[0];
  if (positional.size() == 2) request.directory = positional[1];
  return request;
}

}  // namespace

int RunShow(const Arguments& arguments) {
  std::optional<std::string> text = DisplayDay(ParseShow(arguments));
  // Without a text nothing is written to stdout, and the status matches that of a caught
  // ToolError.
  if (!text) return 2;
  std::fwrite(text->data(), 1, text->size(), stdout);
  return 0;
}

}  // namespace vellorim::tool
