#include "entries/entry_files.h"
#include "entries/entry_line.h"
#include "entries/entry_tables.h"

namespace vellorim {
namespace {
constexpr int kUserLimit = 100;
}  // namespace

void ReadUserBirthdays(std::string_view dos_name) {
  std::optional<TextFileReader> file = OpenEntryFile(dos_name);
  if (!file) return;
  CategoryTable& users = Entries.UserBirthdays;
  const LineMarks marks = BirthdayLineMarks();
  std::string_view line;
  while (users.Count < kUserLimit && file->NextLine(line, marks, BirthdayLineApplies)) {
    if (!BirthdayLineApplies(line)) continue;
    users.Slots.at(users.Count).assign(line);
    ++users.Count;
  }
}

}  // namespace vellorim
