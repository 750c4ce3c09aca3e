// The paging prompt: its answers, what the caller and the local screen see, and its
// place among the line ends of a listing.
#include <gtest/gtest.h>

#include <string>

#include "core/diversions.h"
#include "terminal/caller_line.h"
#include "terminal/output.h"
#include "terminal/page_pause.h"
#include "terminal/read_line.h"

namespace vellorim::testing {
namespace {

// Calls PagePause directly and by way of the line ends that trigger it. A remote answer comes from
// the kit's chunks, an answer in local mode from the host's keys. The outcome is left in Terminal
// as Nonstop, StopListing and a LineCount of 0, and the prompt is erased again together with the
// echo of the answer. The prompt is 32 characters long, which the expected erase counts build on.
const std::string kPrompt = " [C]ontinue, [S]top, [N]onstop: ";

struct AnswerCase {
  std::string answer;
  bool nonstop;
  bool stop_listing;
  std::string echo;
  // The 32 characters of the prompt plus those of the echo: 33 after N, but 32 after Enter, which
  // echoes nothing. A line feed is echoed and so counts as one.
  int erased;
};

// Nonstop starts true, so that every answer but N visibly clears it.
TEST(PagePauseAnswers, EachAnswerIsRecordedEchoedAndErased) {
  const AnswerCase cases[] = {
      {"N", true, false, "N", 33},  {"n", true, false, "N", 33},  {"S", false, true, "S", 33},
      {"s", false, true, "S", 33},  {"\r", false, false, "", 32}, {"c", false, false, "C", 33},
      {"x", false, false, "X", 33}, {"7", false, false, "7", 33}, {"\n", false, false, "\n", 33},
  };
  for (const AnswerCase& c : cases) {
    CallerLine line;
    line.WithColor();
    line.call.kit.chunks = {c.answer};
    Terminal.Nonstop = true;
    Terminal.LineCount = 24;
    PagePause();
    std::string label = "answer " + std::to_string(c.answer[0]);
    EXPECT_EQ(line.call.Sent(), kYellow + kPrompt + c.echo + Erased(c.erased)) << label;
    EXPECT_EQ(Terminal.Nonstop, c.nonstop) << label;
    EXPECT_EQ(Terminal.StopListing, c.stop_listing) << label;
    EXPECT_EQ(Terminal.LineCount, 0) << label;
    EXPECT_EQ(line.call.ScreenRow(1), "") << label;
    EXPECT_EQ(line.call.host.screen.CursorColumn(), 1) << label;
    EXPECT_EQ(line.call.host.screen.Foreground(), 14) << label;  // Yellow stays selected
  }
}

class PagePauseTest : public ::testing::Test {
 protected:
  CallerLine line;
  // This refers into line, so line must stay declared before it to be constructed first.
  CallHarness& call = line.call;
};

TEST_F(PagePauseTest, ALaterAnswerNeverUndoesStop) {
  Terminal.StopListing = true;
  call.kit.chunks = {"c"};
  PagePause();
  EXPECT_TRUE(Terminal.StopListing);
}

// Lines one and two bring the count to 2, and the end of line three finds the page full. The
// prompt therefore starts on row 4, and after the erase "four" takes its place there.
TEST_F(PagePauseTest, PromptComesAtTheLineEndAfterAFullPageAndErasesBackToItsLineStart) {
  Caller.PageLength = 2;
  call.kit.chunks = {"c"};
  SendLine("one");
  SendLine("two");
  SendLine("three");
  SendLine("four");
  EXPECT_EQ(call.Sent(), "one\r\ntwo\r\nthree\r\n" + kPrompt + "C" + Erased(33) + "four\r\n");
  EXPECT_EQ(call.ScreenRow(4), "four");
}

TEST_F(PagePauseTest, NonstopLetsTheRestOfTheListingRunWithoutPrompts) {
  Caller.PageLength = 2;
  // The single answer has to do for all ten line ends. The third one prompts and seven follow
  // freely; a second prompt would find no key and end in a carrier loss.
  call.kit.chunks = {"n"};
  for (int i = 0; i < 10; ++i) SendNewLine();
  EXPECT_EQ(call.Sent(), "\r\n\r\n\r\n" + kPrompt + "N" + Erased(33) + "\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
  EXPECT_TRUE(Terminal.Nonstop);
}

// ReadLine ends at the carriage return and leaves the line feed waiting, where the prompt later
// takes it as its answer. The line end echoed by ReadLine does not count towards the page: with a
// length of 1 the prompt comes after the second SendNewLine, not the first.
TEST_F(PagePauseTest, LeftOverLineFeedOfACrLfEnterAnswersAsContinue) {
  Caller.PageLength = 1;
  call.kit.chunks = {"7/4\r\n"};
  EXPECT_EQ(ReadLine(), "7/4");
  SendNewLine();
  SendNewLine();
  EXPECT_EQ(call.Sent(), "7/4\r\n\r\n\r\n" + kPrompt + "\n" + Erased(33));
  EXPECT_FALSE(Terminal.Nonstop);
  EXPECT_FALSE(Terminal.StopListing);
}

TEST_F(PagePauseTest, LocalModeShowsAndErasesThePromptOnTheLocalScreenOnly) {
  line.InLocalMode();
  call.host.screen.MoveCursor(5, 1);
  call.host.keys = {"s"};
  PagePause();
  EXPECT_TRUE(Terminal.StopListing);
  EXPECT_TRUE(call.kit.sent.empty());
  EXPECT_TRUE(call.kit.calls.empty());
  EXPECT_EQ(call.ScreenRow(5), "");
  EXPECT_EQ(call.host.screen.CursorRow(), 5);
  EXPECT_EQ(call.host.screen.CursorColumn(), 1);
}

// An extended key echoes two characters; both go with the prompt.
TEST_F(PagePauseTest, LocalExtendedKeyAnswersAsContinueAndLeavesNothingBehind) {
  line.InLocalMode();
  call.host.screen.MoveCursor(5, 1);
  // The length is given because the zero byte would otherwise end the string at once. The erase
  // has to cover 34 cells, 32 for the prompt and 2 for the echo.
  call.host.keys = {std::string("\0P", 2)};
  PagePause();
  EXPECT_FALSE(Terminal.StopListing);
  EXPECT_EQ(call.ScreenRow(5), "");
  EXPECT_EQ(call.host.screen.CursorColumn(), 1);
}

// No answer is queued, so the wait meets the carrier loss. The exception leaves PagePause before
// the erase, and the prompt stays as the last thing sent.
TEST_F(PagePauseTest, CarrierLossWhileThePromptWaitsEndsTheWait) {
  EXPECT_THROW(PagePause(), CarrierLostSignal);
  EXPECT_EQ(call.Sent(), kPrompt);
}

}  // namespace
}  // namespace vellorim::testing
