// The system operator's tool for the entry files: check them and the door's set-up, show a
// date as a caller sees it, import calendar files, and write the day's bulletin.
#include <algorithm>
#include <cstdio>
#include <string>

#include "bulletin.h"
#include "check_entries.h"
#include "core/diversions.h"
#include "core/records.h"
#include "import_calendar.h"
#include "linux/processor.h"
#include "show_date.h"
#include "tool_error.h"

namespace {

using vellorim::tool::Arguments;

struct Verb {
  const char* name;
  const char* usage;
  const char* help;  // what it does, for VERB --help
  int (*run)(const Arguments&);
};

constexpr Verb kVerbs[] = {
    {"check", "vellorim-data check [--door DIR] [--as USER] [DIR]",
     "Checks the door's set-up from its directory (the current one, or --door DIR): every\n"
     "MIRALCON.CFG line the door would ignore, the data directory and its month files, the\n"
     "log writable by the user the door runs as (--as USER, default: you), the drop file\n"
     "and the line settings; then every entry-file line the door can never show. With DIR,\n"
     "the entry files of that directory only. Exit status 1 when it found anything, each\n"
     "finding with its fix.\n",
     vellorim::tool::RunCheck},
    {"show", "vellorim-data show MM/DD [--year YYYY] [--charset cp437|utf-8] [--ansi] [DIR]",
     "Prints what a caller sees for the date, without paging: as text, or with --charset as\n"
     "the bytes a caller of that character set gets; --ansi keeps the colours. --year is the\n"
     "year that decides weekdays and 29 February (default: this year).\n",
     vellorim::tool::RunShow},
    {"import", "vellorim-data import [--out DIR] [--cp437] [--recommended] [--dry-run] [FILE...]",
     "Adds the items of calendar files in the BSD calendar format to the month files of DIR\n"
     "(created when missing); only adds, and importing twice changes nothing. --recommended\n"
     "adds Debian's calendar files for a general board (apt-get install calendar); --cp437\n"
     "writes code page 437; --dry-run lists what would be added and writes nothing.\n",
     vellorim::tool::RunImport},
    {"remove", "vellorim-data remove [--out DIR] [--cp437] [--dry-run] FILE...",
     "Takes back the lines that imports of the calendar files added to the month files of DIR,\n"
     "as import recorded them in DIR/.vellorim-data.imports; every other byte stays as it is,\n"
     "a line another import added too stays, and a file with no record is refused.\n",
     vellorim::tool::RunRemove},
    {"bulletin", "vellorim-data bulletin [--date MM/DD|today] [--charset cp437|utf-8] [--ansi] --out FILE [DIR]",
     "Writes the display of the date (default: today) to FILE, whole or not at all, for the\n"
     "board to show its callers at logon.\n",
     vellorim::tool::RunBulletin},
};

std::string Usage() {
  std::string usage;
  for (const Verb& verb : kVerbs) usage += (usage.empty() ? "usage: " : "       ") + std::string(verb.usage) + "\n";
  return usage + "       vellorim-data --help | --version | VERB --help\n";
}

std::string Help() {
  std::string help = Usage() +
                     "\nThe system operator's tool of the Vellorim door. Without DIR a verb works on the data\n"
                     "directory that MIRALCON.CFG in the current directory names.\n";
  for (const Verb& verb : kVerbs) help += "\n" + std::string(verb.usage) + "\n" + verb.help;
  return help;
}

const Verb* FindVerb(const std::string& name) {
  for (const Verb& verb : kVerbs) {
    if (name == verb.name) return &verb;
  }
  return nullptr;
}

bool IsHelp(const std::string& argument) { return argument == "--help" || argument == "-h"; }

int Print(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  return 0;
}

int Run(const std::string& first, const Arguments& rest) {
  if (IsHelp(first) || (first == "help" && rest.empty())) return Print(Help());
  if (first == "--version") return Print(std::string("vellorim-data, ") + vellorim::kProgramVersion + "\n");
  const Verb* verb = FindVerb(first == "help" ? rest.front() : first);
  if (!verb) throw vellorim::tool::UsageError("unknown verb " + (first == "help" ? rest.front() : first));
  if (first == "help" || std::any_of(rest.begin(), rest.end(), IsHelp)) {
    return Print(std::string("usage: ") + verb->usage + "\n" + verb->help);
  }
  return verb->run(rest);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(Usage().c_str(), stderr);
    return 2;
  }
  vellorim::UseWidestScanPath();
  try {
    return Run(argv[1], Arguments(argv + 2, argv + argc));
  } catch (const vellorim::tool::UsageError& error) {
    std::fprintf(stderr, "vellorim-data: %s\n%s", error.what(), Usage().c_str());
  } catch (const vellorim::tool::ToolError& error) {
    std::fprintf(stderr, "vellorim-data: %s\n", error.what());
  } catch (const vellorim::DoorFailure& failure) {
    std::fprintf(stderr, "vellorim-data: a file could not be read (error %d)\n", failure.Code());
  }
  return 2;
}
