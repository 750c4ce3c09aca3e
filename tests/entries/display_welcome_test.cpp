// The welcome banner: what the caller receives and the local screen.
#include <gtest/gtest.h>

#include <string>

#include "core/records.h"
#include "entries/display_line.h"
#include "entries/show_welcome.h"

namespace vellorim::testing {
namespace {

const std::string kCredits = " Vellorim 1.0 for Linux, by the Vellorim developers, featuring";

TEST(ShowWelcome, GreetsTheCallerAndNamesTheKit) {
  struct Case {
    const char* name;
    std::string first_name;
    std::string ident;
    std::string welcome;
    std::string kit_line;
  };
  const std::string long_ident(300, 'k');
  const Case cases[] = {
      {"a first name", "Anna", "Fake serial kit 1.0", " Welcome, Anna, to Vellorim", " Fake serial kit 1.0"},
      {"no first name", "", "Fake serial kit 1.0", " Welcome, , to Vellorim", " Fake serial kit 1.0"},
      {"the ident ends at its first zero byte", "Anna", std::string("Kit 2.0\0 stale bytes", 20),
       " Welcome, Anna, to Vellorim", " Kit 2.0"},
      {"an ident that begins with a zero byte", "Anna", std::string("\0Kit", 4), " Welcome, Anna, to Vellorim", " "},
      {"a long ident is sent whole", "Anna", long_ident, " Welcome, Anna, to Vellorim", " " + long_ident},
  };
  for (const Case& c : cases) {
    DisplayLine line;
    Caller.FirstName = c.first_name;
    line.call.kit.ident = c.ident;
    ShowWelcome();
    EXPECT_EQ(line.call.Sent(),
              kColorClear + kWhite + c.welcome + kCrLf + kCrLf + Shown(kCredits) + Shown(c.kit_line) + kCrLf)
        << c.name;
  }
}

// The screen clear leaves the cursor at the end of the window's bottom row, so the banner's
// first blank lands in column 80 there and the rest scrolls up from the bottom row.
TEST(ShowWelcome, LocalScreenShowsTheBannerInItsColorsAtTheFootOfTheWindow) {
  DisplayLine line;
  Caller.FirstName = "Anna";
  ShowWelcome();
  CallHarness& call = line.call;
  EXPECT_EQ(call.host.screen.At(17, 80), (Cell{' ', 15, 0}));
  EXPECT_EQ(call.ScreenRow(18), "Welcome, Anna, to Vellorim");
  EXPECT_EQ(call.host.screen.At(18, 1), (Cell{'W', 15, 0}));
  EXPECT_EQ(call.ScreenRow(19), "");
  EXPECT_EQ(call.ScreenRow(20), kCredits);
  EXPECT_EQ(call.host.screen.At(20, 2), (Cell{'V', 11, 0}));
  EXPECT_EQ(call.ScreenRow(21), " Fake serial kit 1.0");
  EXPECT_EQ(call.host.screen.At(21, 2), (Cell{'F', 11, 0}));
  EXPECT_EQ(call.ScreenRow(22), "");
  EXPECT_EQ(call.ScreenRow(23), "");
  EXPECT_EQ(call.host.screen.CursorRow(), 23);
}

TEST(ShowWelcome, LocalModeSendsNothingToTheCaller) {
  DisplayLine line;
  line.InLocalMode();
  ShowWelcome();
  // Not even the form feed and the colour change may go out.
  EXPECT_EQ(line.call.Sent(), "");
  EXPECT_EQ(line.call.ScreenRow(21), " Fake serial kit 1.0");
}

}  // namespace
}  // namespace vellorim::testing
