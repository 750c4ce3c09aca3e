#include "caller/caller_profile.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "core/read_number.h"
#include "core/records.h"
#include "core/text_color.h"
#include "core/trim.h"
#include "platform/host.h"

namespace vellorim {
namespace {

using std::chrono::days;
using std::chrono::microseconds;
using std::chrono::minutes;
using std::chrono::sys_days;

// The longest limit an allowance sets: a century, far beyond any call, while the dates it
// leads to stay well within what the clock's arithmetic holds.
constexpr int32_t kAllowanceLimitMinutes = 100 * 366 * 24 * 60;

// HH:MM of the current time plus the caller's minutes. An allowance of more than a day
// still gives a time of day; a negative one counts as none.
std::string HourAndMinute(int hour, int minute) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
  return text;
}

std::string AuthorizedTimeOfDay(const LocalDateTime& now) {
  int64_t total = now.minute + std::max<int64_t>(Caller.MinutesRemaining, 0);
  int64_t hour = (now.hour + total / 60) % 24;
  return HourAndMinute(static_cast<int>(hour), static_cast<int>(total % 60));
}

bool IsTimeOfDay(std::string_view text) {
  return text.size() == 5 && text[2] == ':' && std::isdigit(static_cast<unsigned char>(text[0])) &&
         std::isdigit(static_cast<unsigned char>(text[1])) && std::isdigit(static_cast<unsigned char>(text[3])) &&
         std::isdigit(static_cast<unsigned char>(text[4]));
}

// The start of the minute that lies count minutes after now's: the time runs out as the
// clock turns to the minute that the status bar shows as the end.
LocalDateTime MinutesLater(const LocalDateTime& now, int32_t count) {
  sys_days day{std::chrono::year{now.year} / now.month / now.day};
  minutes total = minutes{now.hour * 60 + now.minute} + minutes{count};
  days whole_days = std::chrono::floor<days>(total);
  std::chrono::year_month_day date{day + whole_days};
  std::chrono::hh_mm_ss time{total - whole_days};
  return LocalDateTime{int(date.year()),
                       int(unsigned(date.month())),
                       int(unsigned(date.day())),
                       int(time.hours().count()),
                       int(time.minutes().count()),
                       0,
                       0};
}

std::optional<int> TwoDigits(std::string_view text, size_t at) {
  if (text.size() < at + 2) return std::nullopt;
  return ReadDecimalDigits(text.substr(at, 2));
}

// The two-digit year's century is the one that puts it nearest to the current year.
int FullYear(int two_digits, int current_year) {
  int year = current_year - current_year % 100 + two_digits;
  if (year > current_year + 50) year -= 100;
  if (year <= current_year - 50) year += 100;
  return year;
}

// A board's "MM-DD-YY HH:MM": the date in the first eight characters, the time from the
// tenth on, blanks after it.
std::optional<LocalDateTime> ParseBoardInstant(std::string_view text, int current_year) {
  if (WithoutTrailingBlanks(text).size() != 14) return std::nullopt;
  if (text[2] != '-' || text[5] != '-' || text[11] != ':') return std::nullopt;
  std::optional<int> month = TwoDigits(text, 0), day = TwoDigits(text, 3), year = TwoDigits(text, 6),
                     hour = TwoDigits(text, 9), minute = TwoDigits(text, 12);
  if (!month || !day || !year || !hour || !minute || *hour > 23 || *minute > 59) return std::nullopt;
  int full_year = FullYear(*year, current_year);
  std::chrono::year_month_day date{std::chrono::year{full_year}, std::chrono::month(*month), std::chrono::day(*day)};
  if (!date.ok()) return std::nullopt;
  return LocalDateTime{full_year, *month, *day, *hour, *minute, 0, 0};
}

// When the caller's time runs out: the board's own instant when it gave a readable one,
// else the allowance from now; none without either.
std::optional<LocalDateTime> TimeRunsOutAt(const LocalDateTime& now, std::string_view board_instant) {
  if (std::optional<LocalDateTime> instant = ParseBoardInstant(board_instant, now.year)) return instant;
  if (Caller.MinutesRemaining > 0) return MinutesLater(now, std::min(Caller.MinutesRemaining, kAllowanceLimitMinutes));
  return std::nullopt;
}

void SetUpColor() {
  Caller.AnsiColor = Caller.GraphicsMode == "COLOR";
  for (int color = 0; color < static_cast<int>(Terminal.ColorSequences.size()); ++color) {
    Terminal.ColorSequences[color] = Caller.AnsiColor ? AnsiSequence(static_cast<TextColor>(color)) : "";
  }
  Terminal.ColorCode = Terminal.ColorSequences[static_cast<int>(TextColor::Yellow)];
}

// The name up to its first blank; the whole name when it has none but at its very end.
std::string FirstNameOf(const std::string& full_name) {
  size_t blank = full_name.find(' ');
  if (blank == std::string::npos || blank + 1 == full_name.size()) return full_name;
  return full_name.substr(0, blank);
}

// The moment on a count of microseconds that runs straight through midnights and month ends,
// so that two moments of the local clock can be subtracted; it holds every year a date can
// have with room to spare.
microseconds Since1970(const LocalDateTime& t) {
  std::chrono::sys_days day{std::chrono::year{t.year} / t.month / t.day};
  return day.time_since_epoch() + std::chrono::hours{t.hour} + std::chrono::minutes{t.minute} +
         std::chrono::seconds{t.second} + microseconds{t.nanosecond / 1000};
}

}  // namespace

void DeriveCallerProfile() {
  LocalDateTime now = TheHost().Now();
  std::string board_instant = Caller.AuthorizedUntil;
  if (Caller.AuthorizedUntil.empty()) Caller.AuthorizedUntil = AuthorizedTimeOfDay(now);
  Caller.TimeRunsOut = TimeRunsOutAt(now, board_instant);
  SetUpColor();
  Caller.FirstName = FirstNameOf(Caller.FullName);
}

void ChangeAuthorizedTime(int32_t minutes) {
  if (!Caller.TimeRunsOut) return;
  LocalDateTime until = MinutesLater(*Caller.TimeRunsOut, minutes);
  Caller.TimeRunsOut = until;
  // The board's own date and time stays as it gave it.
  if (IsTimeOfDay(Caller.AuthorizedUntil)) Caller.AuthorizedUntil = HourAndMinute(until.hour, until.minute);
}
std::optional<int64_t> TimeLimitMillisecondsLeft() {
  if (!Caller.TimeRunsOut) return std::nullopt;
  microseconds left = Since1970(*Caller.TimeRunsOut) - Since1970(TheHost().Now());
  return std::chrono::ceil<std::chrono::milliseconds>(left).count();
}

void CheckTimeLimit() {
  std::optional<int64_t> left = TimeLimitMillisecondsLeft();
  if (left && *left <= 0) Call.TimeExpired = true;
}

}  // namespace vellorim
