// The status bar on the two bottom rows of the local screen, cell by cell.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/diversions.h"
#include "core/records.h"
#include "support/call_harness.h"
#include "terminal/draw_status_bar.h"
#include "terminal/output.h"

namespace vellorim::testing {
namespace {

// Draws the status bar from Call, Caller and the host's clock, then compares the local screen cell
// by cell, colours included. Row builds the expected text of a bar row, and ExpectBarRow checks it
// as black on light grey up to the end of the bar and as cleared cells after that. Drawing also
// clears rows 1 to 23 and puts the cursor and colour back for ordinary text, which the last test
// relies on when it scrolls beneath the bar.
constexpr Cell kCleared{' ', 7, 0};

// An 80-column row of blanks with each item written at its column, cut at column 80.
std::string Row(const std::vector<std::pair<int, std::string>>& items) {
  std::string row(80, ' ');
  // Items are written in order, so a later one covers an earlier one where they overlap. An item
  // running past column 80 lengthens the string, and the last step cuts it back.
  for (const auto& [column, text] : items) row.replace(column - 1, text.size(), text);
  return row.substr(0, 80);
}

class StatusBar : public ::testing::Test {
 protected:
  void SetUp() override {
    call.Install();
    Caller.PortName = "COM2";
    Caller.ConnectSpeed = "2400";
    Caller.FullName = "Anna Smith";
    Caller.AuthorizedUntil = "13:30";
    Caller.SecurityLevel = 100;
    // Single-digit hour, minute and second, so that the expected 09:05:07 also proves the leading
    // zeros.
    call.host.now = LocalDateTime{2024, 7, 1, 9, 5, 7, 0};
  }

  // Black on light grey up to bar_end, the cleared cells after it.
  void ExpectBarRow(int row, const std::string& glyphs, int bar_end = 78) {
    for (int column = 1; column <= 80; ++column) {
      // The bar normally ends at column 78, leaving 79 and 80 cleared. Text that runs further
      // takes the bar's colours along, and those tests pass 80.
      Cell expected = column <= bar_end ? Cell{static_cast<uint8_t>(glyphs[column - 1]), 0, 7} : kCleared;
      EXPECT_EQ(call.host.screen.At(row, column), expected) << "row " << row << " column " << column;
    }
  }

  void ExpectTextRowsCleared() {
    for (int row = 1; row <= 23; ++row) {
      // The assertion leaves this helper at the first wrong cell, which avoids up to 1840
      // messages; the calling test goes on.
      for (int column = 1; column <= 80; ++column) ASSERT_EQ(call.host.screen.At(row, column), kCleared);
    }
  }

  CallHarness call;
};

// The failure report is written at the cursor in the current colour, so a clock that fails
// must leave neither in the bar.
TEST_F(StatusBar, AClockThatFailsLeavesTheScreenAsItWas) {
  call.host.screen.Write("left by the board");
  // The first reading of the clock fails. The text, cursor and colours can only be unchanged if
  // DrawStatusBar reads the time before it touches the screen.
  call.host.faults.Fail(SeamOp::Now, 1, failure_code::kDeviceIoError);
  EXPECT_THROW(DrawStatusBar(), DoorFailure);
  EXPECT_EQ(call.ScreenRow(1), "left by the board");
  EXPECT_EQ(call.host.screen.CursorRow(), 1);
  EXPECT_EQ(call.host.screen.Foreground(), 7);
  EXPECT_EQ(call.host.screen.Background(), 0);
  EXPECT_EQ(call.ScreenRow(24), "");
}

TEST_F(StatusBar, RemoteCallShowsPortSpeedAndTimeOfDrawing) {
  Call.PortNumber = 2;
  call.host.screen.Write("left by the board");
  DrawStatusBar();
  ExpectTextRowsCleared();
  ExpectBarRow(24, Row({{5, "Vellorim"}, {40, "COM2 at 2400 entered at 09:05:07"}}));
  ExpectBarRow(25, Row({{5, "Anna Smith authorized until 13:30"}, {55, "Security:  100 "}}));
}

// The port number is 0 here. The name COM2 and the speed 2400 are still set in Caller, so leaving
// them out is decided by the number alone.
TEST_F(StatusBar, LocalModeShowsNeitherPortNameNorSpeed) {
  DrawStatusBar();
  ExpectBarRow(24, Row({{5, "Vellorim"}, {40, "LOCAL MODE entered at 09:05:07"}}));
}

TEST_F(StatusBar, SecurityLevelHasABlankOrItsMinusSignBeforeIt) {
  // The sign has a place of its own after "Security: ", blank for zero and above. The lowest value
  // is written as a subtraction because 2147483648 does not fit an int before the minus is
  // applied.
  const std::vector<std::pair<int32_t, std::string>> cases = {
      {0, "Security:  0 "}, {-5, "Security: -5 "}, {-2147483647 - 1, "Security: -2147483648 "}};
  for (const auto& [level, item] : cases) {
    Caller.SecurityLevel = level;
    DrawStatusBar();
    ExpectBarRow(25, Row({{5, "Anna Smith authorized until 13:30"}, {55, item}}));
  }
}

TEST_F(StatusBar, SecurityOverwritesALongNameAtColumn55AndTheNameRunsOnAfterIt) {
  Caller.FullName = std::string(60, 'N');
  DrawStatusBar();
  // The item is 83 characters long and starts at column 5, so it would end at column 87 and is cut
  // at 80. Security covers columns 55 to 69, and the rest of the name item shows again from column
  // 70.
  std::string name_item = std::string(60, 'N') + " authorized until 13:30";
  ExpectBarRow(25, Row({{5, name_item}, {55, "Security:  100 "}}), 80);
  EXPECT_EQ(call.ScreenRow(25).substr(50, 8), "NNNNSecu");
}

TEST_F(StatusBar, ItemsPastColumn80AreCutWithoutWrappingOrScrolling) {
  Call.PortNumber = 1;
  Caller.PortName = std::string(50, 'P');
  Caller.SecurityLevel = 2147483647;
  Caller.FullName = std::string(70, 'F');
  DrawStatusBar();
  // Cleared text rows prove that writing up to the last cell of row 25 did not scroll the screen.
  ExpectTextRowsCleared();
  ExpectBarRow(24, Row({{5, "Vellorim"}, {40, std::string(50, 'P')}}), 80);
  ExpectBarRow(25, Row({{5, std::string(70, 'F') + " authorized until 13:30"}, {55, "Security:  2147483647 "}}), 80);
}

// Thirty characters from column 5 end at column 34, clear of the item that starts at column 40.
TEST_F(StatusBar, TitleIsCutToItsFirst30Characters) {
  EXPECT_EQ(StatusBarTitle("Vellorim"), "Vellorim");
  EXPECT_EQ(StatusBarTitle(std::string(30, 'T')), std::string(30, 'T'));
  EXPECT_EQ(StatusBarTitle(std::string(30, 'T') + "cut"), std::string(30, 'T'));
}

TEST_F(StatusBar, LaterLocalTextStartsAtTheTopAndScrollsOnlyRows1To23) {
  DrawStatusBar();
  EXPECT_EQ(call.host.screen.Foreground(), 7);
  EXPECT_EQ(call.host.screen.Background(), 0);
  WriteLocalLine("first");
  EXPECT_EQ(call.ScreenRow(1), "first");
  for (int line = 2; line <= 40; ++line) WriteLocalLine("line " + std::to_string(line));
  EXPECT_EQ(call.ScreenRow(23), "");
  EXPECT_EQ(call.ScreenRow(22), "line 40");
  ExpectBarRow(24, Row({{5, "Vellorim"}, {40, "LOCAL MODE entered at 09:05:07"}}));
  ExpectBarRow(25, Row({{5, "Anna Smith authorized until 13:30"}, {55, "Security:  100 "}}));
}

}  // namespace
}  // namespace vellorim::testing
