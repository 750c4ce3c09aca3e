// Output to the caller and the local screen, one operation at a time.
#include "terminal/output.h"

#include <gtest/gtest.h>

#include <string>

#include "core/records.h"
#include "support/call_harness.h"

namespace vellorim::testing {
namespace {

const std::string kEsc = "\x1b";

class Output : public ::testing::Test {
 protected:
  void SetUp() override {
    call.Install();
    Call.PortNumber = 1;
    Caller = CallerInfo{};
    call.host.screen.SetWindow(1, 23);
  }
  void WithColor() {
    Caller.AnsiColor = true;
    for (int c = 0; c < 7; ++c) Terminal.ColorSequences[c] = AnsiSequence(static_cast<TextColor>(c));
  }
  CallHarness call;
};

TEST_F(Output, ColorSequenceGoesBeforeEveryTextAndSetsTheLocalColor) {
  WithColor();
  SetColor(TextColor::Yellow);
  SendText("ab");
  SendText("c");
  SetColor(TextColor::LightCyan);
  SendText("");
  SendLine("d");
  EXPECT_EQ(call.Sent(), kEsc + "[1;33;40mab" + kEsc + "[1;33;40mc" + kEsc + "[1;36;40m" + kEsc + "[1;36;40md\r\n");
  EXPECT_EQ(call.ScreenRow(1), "abcd");
  EXPECT_EQ(call.host.screen.At(1, 1), (Cell{'a', 14, 0}));
  EXPECT_EQ(call.host.screen.At(1, 4), (Cell{'d', 11, 0}));
  EXPECT_EQ(call.host.screen.CursorRow(), 2);
}

TEST_F(Output, WithoutColorNoSequenceAndEveryColorIsLightGray) {
  for (TextColor color : {TextColor::LightBlue, TextColor::LightRed, TextColor::White}) {
    SetColor(color);
    SendText("x");
  }
  EXPECT_EQ(call.Sent(), "xxx");
  for (int column = 1; column <= 3; ++column) EXPECT_EQ(call.host.screen.At(1, column), (Cell{'x', 7, 0}));
}

TEST_F(Output, LocalModeSendsNothingToTheKit) {
  WithColor();
  Call.PortNumber = 0;
  SetColor(TextColor::White);
  SendLine("local");
  ClearScreen();
  EraseChars(2);
  EXPECT_TRUE(call.kit.sent.empty());
  EXPECT_TRUE(call.kit.calls.empty());
}

// A line end pauses only if the count had already reached the page length before it. With 23, the
// first 23 line ends just count, and the 24th prompts and resets the count to 0.
TEST_F(Output, PagingComesAtTheLineEndAfterThePageLength) {
  Call.PortNumber = 0;
  call.host.keys = {"\r"};  // answers the paging prompt
  Caller.PageLength = 23;
  for (int line = 1; line <= 23; ++line) SendNewLine();
  EXPECT_EQ(Terminal.LineCount, 23);
  SendNewLine();
  EXPECT_EQ(Terminal.LineCount, 0);
}

// The line end at which the paging prompt comes after a reset: one past the page length.
int PromptAtLineEnd(CallHarness& call) {
  Terminal.LineCount = 0;
  for (int line_end = 1; line_end <= 200; ++line_end) {
    call.kit.sent.clear();
    SendNewLine();
    if (call.kit.sent.find("[C]ontinue") != std::string::npos) return line_end;
  }
  return 0;
}

// A reported window holds a page's lines and the prompt below them: its rows less two. The
// drop file's page length is the most a window gets, unless the drop file gives none; no
// window reported, or one too small for a page, leaves the drop file's.
TEST_F(Output, APageFitsTheCallersWindow) {
  struct Case {
    int drop_file_page_length;
    bool follows;  // the drop file gives none
    int rows;
    int prompt_at;  // the line end that brings the prompt; 0: none
  } cases[] = {{23, true, 40, 39},  {23, true, 25, 24},  {23, true, 20, 19},  {23, true, 3, 2},
               {23, true, 2, 24},   {23, true, 0, 24},   {23, false, 24, 23}, {23, false, 25, 24},
               {23, false, 40, 24}, {10, false, 24, 11}, {0, false, 24, 0}};
  for (const Case& c : cases) {
    Caller.PageLength = c.drop_file_page_length;
    Caller.PageLengthFollowsWindow = c.follows;
    call.kit.window_rows = c.rows;
    call.kit.chunks = {std::string(200, '\r')};
    EXPECT_EQ(PromptAtLineEnd(call), c.prompt_at) << c.drop_file_page_length << " " << c.follows << " " << c.rows;
    EXPECT_EQ(Caller.PageLength, c.drop_file_page_length);
  }
}

TEST_F(Output, NoPagingCountWithoutAPageLengthOrInNonstop) {
  for (int line = 0; line < 100; ++line) SendNewLine();
  EXPECT_EQ(Terminal.LineCount, 0);
  Caller.PageLength = 5;
  Terminal.Nonstop = true;
  for (int line = 0; line < 100; ++line) SendNewLine();
  EXPECT_EQ(Terminal.LineCount, 0);
}

TEST_F(Output, ClearScreenBlanksTheTextWindowOnlyAndEndsOnItsBottomRow) {
  PcScreen& screen = call.host.screen;
  // All 25 rows are filled first, so that each cell ClearScreen leaves alone still shows a mark.
  for (int row = 1; row <= 25; ++row) screen.WriteAt(row, 1, std::string(80, '#'));
  Terminal.LineCount = 7;
  ClearScreen();
  EXPECT_EQ(call.Sent(), "\f");
  // Only columns 1 to 79 are blanked; column 80 keeps its mark in every row of the window.
  for (int row = 1; row <= 23; ++row) EXPECT_EQ(screen.RowText(row), std::string(79, ' ') + "#") << row;
  EXPECT_EQ(screen.RowText(24), std::string(80, '#'));
  EXPECT_EQ(screen.RowText(25), std::string(80, '#'));
  EXPECT_EQ(screen.CursorRow(), 23);
  EXPECT_EQ(screen.CursorColumn(), 80);
  EXPECT_EQ(Terminal.LineCount, 0);
  BlankRows(5, 3);
  EXPECT_EQ(screen.CursorRow(), 23);
}

// Today's terminals may ignore the form feed: a colour caller's cursor is homed and the
// screen erased too, in either character set; a caller without colour gets the form feed only.
TEST_F(Output, ClearScreenReachesAColorTerminalThatIgnoresTheFormFeed) {
  for (Charset charset : {Charset::Cp437, Charset::Utf8}) {
    for (bool color : {false, true}) {
      call.kit.sent.clear();
      Caller.AnsiColor = color;
      Terminal.CallerCharset = charset;
      ClearScreen();
      EXPECT_EQ(call.Sent(), color ? "\f" + kEsc + "[H" + kEsc + "[2J" : "\f") << color;
    }
  }
}

// Text reaches the caller in its character set and the local screen as the caller sees it.
TEST_F(Output, TextGoesOutInTheCallersCharacterSetAndShowsAsTheCallerSeesIt) {
  struct Case {
    Charset caller;
    std::string text, sent, screen;
  };
  const Case cases[] = {
      {Charset::Cp437,
       "G\xC3\xB6"
       "del",
       "G\x94"
       "del",
       "G\u00F6"
       "del"},
      {Charset::Cp437, "Dvo\xC5\x99\xC3\xA1k \xE4\xB8\xAD", "Dvor\xA0k ?", "Dvor\u00E1k ?"},
      {Charset::Utf8,
       "G\x94"
       "del",
       "G\xC3\xB6"
       "del",
       "G\u00F6"
       "del"},
      {Charset::Utf8, "\xE4\xB8\xAD\xC3\xA9", "\xE4\xB8\xAD\xC3\xA9", "\u4E2D\u00E9"},
  };
  for (const Case& c : cases) {
    call.kit.sent.clear();
    call.host.screen.MoveCursor(1, 1);
    call.host.screen.WriteAt(1, 1, std::string(20, ' '));
    call.host.screen.MoveCursor(1, 1);
    Terminal.CallerCharset = c.caller;
    SendText(c.text);
    EXPECT_EQ(call.Sent(), c.sent) << c.text;
    EXPECT_EQ(call.ScreenRow(1), c.screen) << c.text;
  }
}

// From column 79 the text fills columns 79 and 80 and wraps to row 4, column 1. Erasing two
// characters therefore has to step back over the row start and end at row 3, column 80.
TEST_F(Output, EraseCharsSendsBackspaceBlankBackspaceAndErasesAcrossARowStart) {
  call.host.screen.MoveCursor(3, 79);
  SendText("abc");
  EraseChars(2);
  EXPECT_EQ(call.Sent(), "abc\b \b\b \b");
  EXPECT_EQ(call.host.screen.At(3, 79).glyph, 'a');
  EXPECT_EQ(call.host.screen.At(3, 80).glyph, ' ');
  EXPECT_EQ(call.host.screen.At(4, 1).glyph, ' ');
  EXPECT_EQ(call.host.screen.CursorRow(), 3);
  EXPECT_EQ(call.host.screen.CursorColumn(), 80);
  EraseChars(0);
  EXPECT_EQ(call.Sent(), "abc\b \b\b \b");
}

TEST_F(Output, EraseCharsStopsAtTheFirstByteTheCarrierCannotTake) {
  SendText("abc");
  // Three bytes are out already, so the limit is 5: the backspace and the blank pass and the
  // second backspace fails. The local screen keeps a character whose erase was not sent whole, and
  // the other two erases are not tried.
  call.kit.drop_after_sent = call.Sent().size() + 2;
  EraseChars(3);
  EXPECT_EQ(call.Sent(), "abc\b ");
  EXPECT_EQ(call.ScreenRow(1), "abc");
}

// The port number is still 1 here, so it is the call itself and not local mode that keeps the text
// from the caller.
TEST_F(Output, OperatorLinesReachTheLocalScreenOnly) {
  WriteLocalLine("for the operator");
  EXPECT_EQ(call.ScreenRow(1), "for the operator");
  EXPECT_TRUE(call.Sent().empty());
}

}  // namespace
}  // namespace vellorim::testing
