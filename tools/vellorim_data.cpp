// The system operator's tool for the entry files: check them, show a date as a caller sees
// it, import calendar files, and write the day's bulletin.
#include <cstdio>
#include <string>

#include "core/diversions.h"
#include "tool_error.h"
#include "bulletin.h"
#include "check_entries.h"
#include "import_calendar.h"
#include "show_date.h"

namespace {

constexpr char kUsage[] =
    "usage: vellorim-data check [DIR]\n"
    "       vellorim-data show MM/DD [--year YYYY] [--charset cp437|utf-8] [--ansi] [DIR]\n"
    "       vellorim-data import [--out DIR] [--cp437] [--recommended] [FILE...]\n"
    "       vellorim-data bulletin [--date MM/DD|today] [--charset cp437|utf-8] [--ansi] --out FILE [DIR]\n";

int RunVerb(const std::string& verb, const vellorim::tool::Arguments& arguments) {
  using namespace vellorim::tool;
  if (verb == "check") return RunCheck(arguments);
  if (verb == "show") return RunShow(arguments);
  if (verb == "import") return RunImport(arguments);
  if (verb == "bulletin") return RunBulletin(arguments);
  throw UsageError("unknown verb " + verb);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    return RunVerb(argv[1], vellorim::tool::Arguments(argv + 2, argv + argc));
  } catch (const vellorim::tool::UsageError& error) {
    std::fprintf(stderr, "vellorim-data: %s\n%s", error.what(), kUsage);
  } catch (const vellorim::tool::ToolError& error) {
    std::fprintf(stderr, "vellorim-data: %s\n", error.what());
  } catch (const vellorim::DoorFailure& failure) {
    std::fprintf(stderr, "vellorim-data: a file could not be read (error %d)\n", failure.Code());
  }
  return 2;
}
