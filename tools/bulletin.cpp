// vellorim-data bulletin: the day's display written as a file that a board shows its callers
// at logon, replaced whole so that a caller never gets half of it.
#include "bulletin.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/path.h"
#include "day_display.h"
#include "file_system.h"
#include "linux/process.h"
#include "tool_error.h"

namespace vellorim::tool {
namespace {

constexpr unsigned kBulletinMode = 0644;

struct BulletinRequest {
  DayDisplayRequest display;
  std::string out;
};

BulletinRequest ParseBulletin(const Arguments& arguments) {
  LocalDateTime now = LocalClockNow();
  BulletinRequest request;
  request.display.year = now.year;
  request.display.charset = Charset::Cp437;  // what a board's callers get unless they chose UTF-8
  request.display.entry = std::to_string(now.month) + "/" + std::to_string(now.day);
  std::vector<std::string> positional;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (TakeDisplayOption(arguments, i, request.display)) continue;
    if (argument == "--date" || argument == "--out") {
      if (++i == arguments.size()) throw UsageError(argument + " needs a value");
      if (argument == "--out") {
        request.out = arguments[i];
      } else if (arguments[i] != "today") {
        request.display.entry = arguments[i];
      }
    } else if (argument.starts_with("--")) {
      throw UsageError("unknown option " + argument);
    } else {
      positional.push_back(argument);
    }
  }
  if (request.out.empty()) throw UsageError("bulletin needs --out FILE");
  if (positional.size() > 1) throw UsageError("bulletin takes one directory at most");
  if (!positional.empty()) request.display.directory = positional[0];
  return request;
}

}  // namespace

int RunBulletin(const Arguments& arguments) {
  BulletinRequest request = ParseBulletin(arguments);
  std::optional<std::string> text = DisplayDay(request.display);
  if (!text) return 2;
  FileReplacement file(request.out);
  file.Begin(NewFileAttributes(DirectoryOf(file.Target()), kBulletinMode));
  file.Write(*text);
  file.Commit();
  return 0;
}

}  // namespace vellorim::tool
