// The caller profile that follows from the drop file: time of day, colour use, first name,
// and the instant at which the caller's time runs out.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "caller/caller_profile.h"
#include "core/records.h"
#include "core/text_color.h"
#include "support/call_harness.h"

namespace vellorim::testing {
namespace {

class Profile : public ::testing::Test {
 protected:
  void SetUp() override { call.Install(); }
  void At(int hour, int minute, int second = 0) {
    call.host.now = LocalDateTime{2024, 12, 31, hour, minute, second, 0};
  }
  CallHarness call;
};

struct AllowanceCase {
  int hour, minute;
  int32_t minutes_remaining;
  std::string authorized_until;
};

// Profile already brings in the test base class, so only the parameter interface is added. Each
// case runs on a fixture of its own, with a new harness.
class Allowance : public Profile, public ::testing::WithParamInterface<AllowanceCase> {};

// The end is written as HH:MM into AuthorizedUntil, the field that also holds the drop file's
// text.
TEST_P(Allowance, GivesTheTimeOfDayItEnds) {
  const AllowanceCase& c = GetParam();
  At(c.hour, c.minute);
  Caller.MinutesRemaining = c.minutes_remaining;
  DeriveCallerProfile();
  EXPECT_EQ(Caller.AuthorizedUntil, c.authorized_until);
}

INSTANTIATE_TEST_SUITE_P(Times, Allowance,
                         ::testing::Values(AllowanceCase{10, 30, 30, "11:00"}, AllowanceCase{23, 50, 20, "00:10"},
                                           AllowanceCase{9, 5, 0, "09:05"}, AllowanceCase{8, 15, 150, "10:45"},
                                           AllowanceCase{0, 0, 59, "00:59"}, AllowanceCase{23, 59, 1, "00:00"},
                                           // More than a day: the hour is still a time of day.
                                           AllowanceCase{23, 0, 1500, "00:00"},
                                           AllowanceCase{12, 0, 3 * 1440 + 61, "13:01"},
                                           AllowanceCase{0, 0, 2147483647, "02:07"},
                                           // A negative allowance counts as none.
                                           AllowanceCase{12, 0, -30, "12:00"}));

// Even a single blank counts as text and must not be replaced by a computed time.
TEST_F(Profile, TextFromTheDropFileStaysAsItIs) {
  for (std::string text : {"12-31-24 23:50", "later", " "}) {
    Caller.AuthorizedUntil = text;
    DeriveCallerProfile();
    EXPECT_EQ(Caller.AuthorizedUntil, text);
  }
}

// "YYYY-MM-DD HH:MM:SS", or "none".
std::string InstantText(const std::optional<LocalDateTime>& instant) {
  if (!instant) return "none";
  char text[32];
  // The text takes 19 characters and its terminator, so 32 bytes are enough; nanoseconds are left
  // out of the comparison.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", instant->year, instant->month, instant->day,
                instant->hour, instant->minute, instant->second);
  return text;
}

// Here line34 is the input put into AuthorizedUntil, and runs_out is the expected instant in
// InstantText's form.
struct RunsOutCase {
  const char* what;
  int32_t minutes_remaining;
  std::string line34;
  std::string runs_out;
};

class RunsOut : public Profile, public ::testing::WithParamInterface<RunsOutCase> {};

TEST_P(RunsOut, IsFixedFromTheDropFile) {
  const RunsOutCase& c = GetParam();
  // The 15 seconds show that an allowance counts from the start of the minute: 20 minutes from
  // 23:50:15 end at 00:10:00.
  At(23, 50, 15);
  Caller.MinutesRemaining = c.minutes_remaining;
  Caller.AuthorizedUntil = c.line34;
  DeriveCallerProfile();
  EXPECT_EQ(InstantText(Caller.TimeRunsOut), c.runs_out) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    DropFiles, RunsOut,
    ::testing::Values(
        RunsOutCase{"allowance into the next year", 20, "", "2025-01-01 00:10:00"},
        RunsOutCase{"allowance of two days", 2 * 1440, "", "2025-01-02 23:50:00"},
        RunsOutCase{"no allowance", 0, "", "none"}, RunsOutCase{"negative allowance", -5, "", "none"},
        RunsOutCase{"board's instant", 0, "01-01-25 00:05", "2025-01-01 00:05:00"},
        RunsOutCase{"board's instant before the allowance's", 90, "12-31-24 23:55", "2024-12-31 23:55:00"},
        RunsOutCase{"board's instant with blanks after it", 0, "12-31-24 23:55  ", "2024-12-31 23:55:00"},
        RunsOutCase{"two-digit year of the last century", 0, "06-15-99 08:00", "1999-06-15 08:00:00"},
        RunsOutCase{"leap day", 0, "02-29-28 12:00", "2028-02-29 12:00:00"},
        RunsOutCase{"no leap day", 0, "02-29-25 12:00", "none"}, RunsOutCase{"month 13", 0, "13-01-24 12:00", "none"},
        RunsOutCase{"day 0", 0, "12-00-24 12:00", "none"}, RunsOutCase{"hour 24", 0, "12-31-24 24:00", "none"},
        RunsOutCase{"minute 60", 0, "12-31-24 23:60", "none"},
        RunsOutCase{"four-digit year", 0, "12-31-2024 23:55", "none"},
        RunsOutCase{"time with seconds", 0, "12-31-24 23:55:00", "none"},
        RunsOutCase{"slashes", 0, "12/31/24 23:55", "none"}, RunsOutCase{"signs", 0, "+1-31-24 23:55", "none"},
        RunsOutCase{"a time of day only", 0, "23:55", "none"},
        RunsOutCase{"unreadable line 34 and an allowance", 30, "tomorrow", "2025-01-01 00:20:00"}));

TEST_F(Profile, ColorTakesTheSevenSequencesOnlyForExactlyColor) {
  Caller.GraphicsMode = "COLOR";
  DeriveCallerProfile();
  EXPECT_TRUE(Caller.AnsiColor);
  EXPECT_EQ(Terminal.ColorCode, "\x1b[1;33;40m");
  EXPECT_EQ(Terminal.ColorSequences,
            (std::array<std::string, 7>{"\x1b[1;34;40m", "\x1b[1;32;40m", "\x1b[1;36;40m", "\x1b[1;31;40m",
                                        "\x1b[1;35;40m", "\x1b[1;33;40m", "\x1b[1;37;40m"}));
  for (std::string mode : {"", "color", "COLOR ", "ANSI"}) {
    Caller.GraphicsMode = mode;
    DeriveCallerProfile();
    EXPECT_FALSE(Caller.AnsiColor) << '"' << mode << '"';
    EXPECT_EQ(Terminal.ColorCode, "");
    EXPECT_EQ(Terminal.ColorSequences, (std::array<std::string, 7>{}));
  }
}

TEST_F(Profile, FirstNameIsTheNameUpToItsFirstBlank) {
  struct {
    std::string full, first;
  } cases[] = {{"Anna Smith", "Anna"},
               {"Mary Ann Lee", "Mary"},
               {"Anna  Smith", "Anna"},
               {"Anna", "Anna"},
               {"Anna ", "Anna "},
               {" Anna", ""},
               {"A B", "A"},
               {"", ""},
               {" ", " "}};
  for (const auto& c : cases) {
    Caller.FullName = c.full;
    DeriveCallerProfile();
    EXPECT_EQ(Caller.FirstName, c.first) << '"' << c.full << '"';
  }
}

}  // namespace
}  // namespace vellorim::testing
