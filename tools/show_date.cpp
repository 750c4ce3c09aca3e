// vellorim-data show: the door's own search and display run for one date, as a caller
// receives it, without paging or a status bar.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/calendar.h"
#include "calendar/date_entry.h"
#include "caller/caller_profile.h"
#include "core/diversions.h"
#include "core/records.h"
#include "data_directory.h"
#include "entries/display.h"
#include "core/cp437.h"
#include "linux/process.h"
#include "tool_error.h"
#include "verbs.h"

namespace vellorim::tool {
namespace {

struct ShowRequest {
  std::string entry;  // the date as the caller would type it
  std::optional<int> year;
  bool ansi = false;
  std::optional<std::string> directory;
};

int YearOf(const std::string& text) {
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos ||
      std::stoi(text) == 0) {
    throw UsageError("--year takes a year from 1 to 9999");
  }
  return std::stoi(text);
}

ShowRequest ParseShow(const Arguments& arguments) {
  ShowRequest request;
  std::vector<std::string> positional;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--ansi") {
      request.ansi = true;
    } else if (argument == "--year") {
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

// The caller's bytes as text: CR LF as a line end, the door's own colour sequences kept when
// asked for, every other byte as its code-page 437 glyph (a tab stays a tab).
std::string CallerText(std::string_view sent, bool ansi) {
  std::string text;
  for (size_t i = 0; i < sent.size(); ++i) {
    if (sent.substr(i).starts_with("\r\n")) {
      text += '\n';
      ++i;
      continue;
    }
    if (ansi) {
      auto sequence = std::find_if(Terminal.ColorSequences.begin(), Terminal.ColorSequences.end(),
                                   [&](const std::string& s) { return !s.empty() && sent.substr(i).starts_with(s); });
      if (sequence != Terminal.ColorSequences.end()) {
        text += *sequence;
        i += sequence->size() - 1;
        continue;
      }
    }
    text += sent[i] == '\t' ? std::string_view("\t") : Cp437Glyph(static_cast<uint8_t>(sent[i]));
  }
  return text;
}

}  // namespace

int RunShow(const Arguments& arguments) {
  ShowRequest request = ParseShow(arguments);
  DoorSession session(request.year.value_or(LocalClockNow().year), request.directory);
  std::optional<MonthAndDay> date = JudgeDateEntry(request.entry);
  if (!date) {
    std::fprintf(stderr, " %s%s\n", request.entry.c_str(), kDateRejection);
    return 2;
  }
  DescribeDate(date->month, date->day);
  Caller.GraphicsMode = request.ansi ? "COLOR" : "";
  DeriveCallerProfile();
  Call.PortNumber = 1;  // a caller on the recording line receives every byte; nothing pages
  try {
    RunDisplay();
  } catch (const DoorFailure& failure) {
    std::string shown = session.directory.Native().empty() ? "." : session.directory.Native();
    throw ToolError("cannot read the entry files in " + shown + " (error " + std::to_string(failure.Code()) + ")");
  }
  // What stands on the caller's screen: everything after the display run clears it.
  std::string_view sent = session.kit.sent;
  std::string text = CallerText(sent.substr(sent.find('\f') + 1), request.ansi);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

}  // namespace vellorim::tool
