// When the caller's time has run out, with the clock moving as the door waits.
#include <gtest/gtest.h>

#include "caller/caller_profile.h"
#include "core/records.h"
#include "support/call_harness.h"

namespace vellorim::testing {
namespace {

class TimeLimit : public ::testing::Test {
 protected:
  void SetUp() override {
    call.Install();
    call.host.now = LocalDateTime{2024, 12, 31, 23, 50, 0, 0};
  }
  // Sets the clock and checks; gives whether the time has expired.
  bool ExpiredAt(int day, int hour, int minute, int second = 0, int nanosecond = 0) {
    call.host.now = day == 31 ? LocalDateTime{2024, 12, 31, hour, minute, second, nanosecond}
                              : LocalDateTime{2025, 1, day, hour, minute, second, nanosecond};
    CheckTimeLimit();
    return Call.TimeExpired;
  }
  CallHarness call;
};

TEST_F(TimeLimit, AllowanceRunsOutAfterMidnightAndStaysOut) {
  Caller.MinutesRemaining = 20;
  DeriveCallerProfile();
  EXPECT_FALSE(ExpiredAt(31, 23, 50));
  EXPECT_FALSE(ExpiredAt(31, 23, 59, 59, 999999999));  // a time of day above 00:10
  EXPECT_FALSE(ExpiredAt(1, 0, 9, 59, 999999999));
  EXPECT_TRUE(ExpiredAt(1, 0, 10));
  EXPECT_TRUE(ExpiredAt(1, 0, 11));
  EXPECT_TRUE(ExpiredAt(1, 0, 5));  // once out, the time stays out
}

TEST_F(TimeLimit, TheBoardsDateAndTimeHoldOnTheDayItNames) {
  Caller.MinutesRemaining = 5;  // the board's own instant wins over the allowance
  Caller.AuthorizedUntil = "01-01-25 00:05";
  DeriveCallerProfile();
  EXPECT_FALSE(ExpiredAt(31, 23, 56));  // past the allowance
  EXPECT_FALSE(ExpiredAt(1, 0, 4, 59));
  EXPECT_TRUE(ExpiredAt(1, 0, 5));
}

TEST_F(TimeLimit, AnInstantAlreadyPastExpiresAtTheFirstCheck) {
  Caller.AuthorizedUntil = "12-31-24 08:00";
  DeriveCallerProfile();
  EXPECT_TRUE(ExpiredAt(31, 23, 50));
}

// An allowance beyond what the clock needs (the largest a drop file's number gives) is a long
// limit, a century at most: it neither expires nor overflows the arithmetic.
TEST_F(TimeLimit, AHugeAllowanceIsALongLimit) {
  Caller.MinutesRemaining = 2147483647;
  DeriveCallerProfile();
  EXPECT_FALSE(ExpiredAt(1, 0, 0));
  std::optional<int64_t> left = TimeLimitMillisecondsLeft();
  ASSERT_TRUE(left.has_value());
  EXPECT_GT(*left, int64_t{99} * 365 * 86400 * 1000);
  EXPECT_LE(*left, int64_t{100} * 366 * 86400 * 1000);
  ChangeAuthorizedTime(2147483647);  // the operator's keys add a minute at a time; even so
  EXPECT_FALSE(ExpiredAt(1, 0, 0));
}

TEST_F(TimeLimit, NoAllowanceAndNoReadableInstantNeverExpires) {
  Caller.AuthorizedUntil = "23:55";
  DeriveCallerProfile();
  EXPECT_FALSE(ExpiredAt(31, 23, 56));
  EXPECT_FALSE(ExpiredAt(3, 23, 56));
}

// A caller whose time has run out and who presses Enter gets the time-expired line.
TEST(TimeLimitCall, EndsTheCallAfterTheDatePrompt) {
  CallHarness call;
  call.WriteFile("MIRALCON.CFG", "BBSNAME=Test Board\r\n");
  call.WriteFile("CALLINFO.BBS",
                 DropFileLines({{1, "Anna Smith"}, {23, "23"}, {28, "COM0:"}, {34, "07-01-24 11:59"}}, 36));
  call.host.keys = {"\r"};
  EXPECT_EQ(call.Run(), 0);
  EXPECT_TRUE(Call.TimeExpired);
  std::string screen;  // the text window, above the status bar
  for (int row = 1; row <= 23; ++row) screen += call.ScreenRow(row) + "\n";
  screen.erase(screen.find_last_not_of('\n') + 2);
  std::string tail =
      " Enter date in the form MM/DD or press [enter] to quit:\n\n\n"
      " Sorry, Anna - your time has expired for this call.\n\n Returning to main menu.\n";
  ASSERT_GE(screen.size(), tail.size());
  EXPECT_EQ(screen.substr(screen.size() - tail.size()), tail);
}

}  // namespace
}  // namespace vellorim::testing
