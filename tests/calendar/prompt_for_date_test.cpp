// The date prompt: its texts and colours, the flush of type-ahead, how entries are
// judged, and the rejection a caller sees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "calendar/prompt_for_date.h"
#include "core/diversions.h"
#include "terminal/caller_line.h"

namespace vellorim::testing {
namespace {

const std::string kPrompt = " Enter date in the form MM/DD or press [enter] to quit: ";
const std::string kNotValid = " << NOT A VALID DATE!";

// The year of the system date decides February.
void InYear(CallerLine& line, int year) {
  line.call.host.now.year = year;
  ReadSystemYear();
}

class PromptForDateTest : public ::testing::Test {
 protected:
  void SetUp() override { InYear(line, 2023); }
  CallerLine line;
  CallHarness& call = line.call;
};

TEST_F(PromptForDateTest, PromptInYellowEchoInLightCyanAndTypeAheadDiscarded) {
  line.WithColor();
  call.kit.pending = "12/25\r";  // sent before the prompt
  call.kit.chunks = {"7/4\r"};
  PromptForDate();
  EXPECT_EQ(call.Sent(), kYellow + kPrompt + kCyan + "7/4\r\n");
  EXPECT_EQ(call.kit.calls, std::vector<std::string>{"FlushInput"});
  EXPECT_FALSE(Call.QuitRequested);
  EXPECT_EQ(Date.DateText, "July 4th");
  EXPECT_EQ(Date.DateKey, "0704");
  EXPECT_EQ(call.ScreenRow(1), kPrompt + "7/4");
  EXPECT_EQ(call.host.screen.At(1, 2), (Cell{'E', 14, 0}));
  EXPECT_EQ(call.host.screen.At(1, kPrompt.size() + 1), (Cell{'7', 11, 0}));
}

TEST_F(PromptForDateTest, EmptyEntryQuitsAtOnceWithoutJudging) {
  call.kit.chunks = {"\r"};
  PromptForDate();
  EXPECT_TRUE(Call.QuitRequested);
  EXPECT_EQ(Date.Month, 0);
  EXPECT_EQ(call.Sent(), kPrompt + "\r\n");
}

TEST_F(PromptForDateTest, RejectionShowsTheEntryAsTypedInWhiteThenTheMessageInLightRed) {
  line.WithColor();
  Caller.PageLength = 50;
  call.kit.chunks = {"Ab/5\r", "\r"};
  PromptForDate();
  const std::string prompt = kYellow + kPrompt + kCyan;
  EXPECT_EQ(call.Sent(),
            prompt + "Ab/5\r\n" + "\r\n" + kWhite + " Ab/5" + kRed + kNotValid + "\r\n" + "\r\n" + prompt + "\r\n");
  EXPECT_EQ(Terminal.LineCount, 3);  // the Enter echo is not counted
  EXPECT_EQ(call.ScreenRow(2), "");
  EXPECT_EQ(call.ScreenRow(3), " Ab/5" + kNotValid);
  EXPECT_EQ(call.host.screen.At(3, 2), (Cell{'A', 15, 0}));
  EXPECT_EQ(call.host.screen.At(3, 7), (Cell{'<', 12, 0}));
  EXPECT_EQ(call.ScreenRow(4), "");
  EXPECT_EQ(call.ScreenRow(5) + " ", kPrompt);
  EXPECT_TRUE(Call.QuitRequested);
}

// The rejection repeats the keys in the caller's character set as they were typed: a code-page
// 437 caller's box characters that happen to read as UTF-8 go back as the same two bytes.
TEST_F(PromptForDateTest, TheRejectedEntryGoesBackAsTyped) {
  for (Charset charset : {Charset::Cp437, Charset::Utf8}) {
    CallerLine caller;
    Terminal.CallerCharset = charset;
    caller.call.kit.chunks = {"\xC3\xA9\r", "\r"};
    PromptForDate();
    EXPECT_EQ(caller.call.Sent(), kPrompt + "\xC3\xA9\r\n\r\n \xC3\xA9" + kNotValid + "\r\n\r\n" + kPrompt + "\r\n");
    EXPECT_EQ(caller.call.ScreenRow(3), (charset == Charset::Cp437 ? " \u251C\u2310" : " \u00E9") + kNotValid);
  }
}

TEST_F(PromptForDateTest, SingleBlankIsJudgedAndRejected) {
  call.kit.chunks = {" \r", "\r"};
  PromptForDate();
  EXPECT_EQ(call.Sent(), kPrompt + " \r\n\r\n" + "  " + kNotValid + "\r\n\r\n" + kPrompt + "\r\n");
}

// Rejections are answered as often as the caller likes; each new prompt flushes again,
// so the line feed of a CR LF Enter never reaches the next entry.
TEST_F(PromptForDateTest, RepeatedRejectionsThenAValidDate) {
  call.kit.chunks = {"15\r\n", "/5\r\n", "1/\r\n", "2/29\r\n", "3/1\r\n"};
  PromptForDate();
  EXPECT_EQ(Date.Month, 3);
  EXPECT_EQ(Date.Day, 1);
  EXPECT_EQ(call.kit.calls.size(), 5u);
  EXPECT_EQ(call.ScreenRow(15), " 2/29" + kNotValid);
  EXPECT_EQ(call.ScreenRow(17), kPrompt + "3/1");
}

TEST_F(PromptForDateTest, CarrierLossWhileThePromptWaitsEndsTheCall) {
  call.kit.chunks = {"7/"};
  EXPECT_THROW(PromptForDate(), CarrierLostSignal);
  EXPECT_FALSE(Call.QuitRequested);
}

// With a page of four lines the second rejection's fifth line end brings the paging
// prompt; whatever the answer, the rejection is completed and the date prompt follows.
struct PagedRejectionCase {
  const char* name;
  std::vector<std::string> typed;  // after the first entry "15"
  std::string answer_echo;
  bool stop_listing;
};

TEST(DateEntryPaging, PagingPromptInTheMiddleOfARejection) {
  const std::string kPaging = " [C]ontinue, [S]top, [N]onstop: ";
  const PagedRejectionCase cases[] = {
      {"answered S", {"/5\r", "s", "\r"}, "S", true},
      {"answered N", {"/5\r", "n", "\r"}, "N", false},
      {"answered by the line feed of a CR LF Enter", {"/5\r\n", "\r"}, "\n", false},
  };
  for (const PagedRejectionCase& c : cases) {
    CallerLine line;
    Caller.PageLength = 4;
    line.call.kit.chunks = {"15\r"};
    line.call.kit.chunks.insert(line.call.kit.chunks.end(), c.typed.begin(), c.typed.end());
    PromptForDate();
    EXPECT_EQ(line.call.Sent(), kPrompt + "15\r\n" + "\r\n" + " 15" + kNotValid + "\r\n" + "\r\n" + kPrompt + "/5\r\n" +
                                    "\r\n" + " /5" + kNotValid + "\r\n" + kPaging + c.answer_echo + Erased(33) +
                                    "\r\n" + kPrompt + "\r\n")
        << c.name;
    EXPECT_EQ(Terminal.StopListing, c.stop_listing) << c.name;
    EXPECT_TRUE(Call.QuitRequested) << c.name;
  }
}

struct EntryCase {
  std::string entry;
  int month;  // 0: rejected
  int day;
};

TEST(DateEntryJudgement, EntriesAreAcceptedOrRejectedByTheirTestsInOrder) {
  const EntryCase cases[] = {
      {"1/5", 1, 5},   {"01/05", 1, 5},  {"1/05", 1, 5},   {"12/31", 12, 31}, {"001/5", 1, 5}, {"1.9/5", 1, 5},
      {"1/2/3", 1, 2}, {"1/5x", 1, 5},   {"1 2/5", 12, 5}, {"15", 0, 0},      {"/5", 0, 0},    {"1/", 0, 0},
      {"0/5", 0, 0},   {"13/1", 0, 0},   {"-1/5", 0, 0},   {"a/5", 0, 0},     {"4/31", 0, 0},  {"2/30", 0, 0},
      {"1/0", 0, 0},   {"01/005", 0, 0}, {"2/29", 0, 0},   {"1/5.9", 1, 5},   {"-.5/5", 0, 0},
  };
  for (const EntryCase& c : cases) {
    CallerLine line;
    InYear(line, 2023);
    line.call.kit.chunks = {c.entry + "\r", "\r"};
    PromptForDate();
    bool rejected = line.call.Sent().find(" " + c.entry + kNotValid) != std::string::npos;
    EXPECT_EQ(rejected, c.month == 0) << c.entry;
    EXPECT_EQ(Call.QuitRequested, c.month == 0) << c.entry;
    EXPECT_EQ(Date.Month, c.month) << c.entry;
    EXPECT_EQ(Date.Day, c.day) << c.entry;
  }
}

// The five-character limit counts what the caller typed in characters: a UTF-8 caller's é is
// one, like a code-page 437 caller's, so the same entry is judged alike on either call.
TEST(DateEntryJudgement, TheLengthCountsCharactersInTheCallersSet) {
  const struct {
    Charset charset;
    std::string entry;
    int day;
  } cases[] = {{Charset::Utf8, "12/3\xC3\xA9", 3},    {Charset::Cp437, "12/3\x82", 3},
               {Charset::Utf8, "12/03\xC3\xA9", 0},   {Charset::Cp437, "12/03\x82", 0},
               {Charset::Utf8, "1/5\xE2\x82\xAC", 5}, {Charset::Utf8, "1/5\xC3", 5}};
  for (const auto& c : cases) {
    CallerLine line;
    InYear(line, 2023);
    Terminal.CallerCharset = c.charset;
    line.call.kit.chunks = {c.entry + "\r", "\r"};
    PromptForDate();
    EXPECT_EQ(Date.Day, c.day) << c.entry;
  }
}

TEST(DateEntryJudgement, TwentyNinthOfFebruaryOnlyInALeapYear) {
  for (int year : {2024, 2023, 2000, 2100}) {
    CallerLine line;
    InYear(line, year);
    line.call.kit.chunks = {"2/29\r", "\r"};
    PromptForDate();
    bool leap = year == 2024 || year == 2000;
    EXPECT_EQ(Date.Day, leap ? 29 : 0) << year;
    EXPECT_EQ(Call.QuitRequested, !leap) << year;
  }
}

}  // namespace
}  // namespace vellorim::testing
