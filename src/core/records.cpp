/*
 * Holds the door's global records and puts them back to their initial values. RunDoor resets them
 * before start-up fills them, so nothing from an earlier call in the same process remains.
 */
#include "core/records.h"

namespace vellorim {
namespace {
constexpr std::array<int, 12> kMonthLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
}  // namespace

CallState Call;
DoorConfig Config;
CallerInfo Caller;
TerminalState Terminal;
ChosenDate Date;
std::array<int, 12> MonthLengths = kMonthLengths;
EntryTables Entries;
bool ReverseOrder = false;

// Returns the table itself, so changes through the reference reach Entries; UserBirthdays has no
// category and is reached directly.
CategoryTable& EntryTables::Table(Category category) {
  switch (category) {
    case Category::Births: return Births;
    case Category::Deaths: return Deaths;
    case Category::Celebrations: return Celebrations;
    case Category::Religious: return Religious;
    case Category::Reminders: return Reminders;
    case Category::Events: return Events;
  }
  return Events;
}

// A record added to the globals above must be reset here too.
void ResetCallRecords() {
  Call = CallState{};
  Config = DoorConfig{};
  Caller = CallerInfo{};
  Terminal = TerminalState{};
  Date = ChosenDate{};
  MonthLengths = kMonthLengths;
  Entries = EntryTables();
  ReverseOrder = false;
}

}  // namespace vellorim
