#include "terminal/output.h"

#include <algorithm>
#include <string>

#include "caller/caller_profile.h"
#include "core/charset.h"
#include "core/records.h"
#include "platform/host.h"
#include "terminal/screen_rows.h"
#include "terminal/serial/serial_ops.h"

namespace vellorim {
namespace {

constexpr char kCrLf[] = "\r\n";
constexpr char kFormFeed[] = "\f";
// For a terminal that takes escape sequences, as few of today's clear their screen on a form
// feed: home the cursor, erase the screen. A caller without colour gets no escape sequence.
constexpr char kAnsiClear[] = "\x1b[H\x1b[2J";
constexpr uint8_t kEraseBytes[] = {8, ' ', 8};

PcScreen& LocalScreen() { return TheHost().Screen(); }

// Sets the caller's terminal back to its own attributes at the end of a colour call.
constexpr char kDefaultAttributes[] = "\x1b[0m";
// The door's lines are made for 80 columns; a narrower window breaks them at its width, but
// never below this, where hardly a word would fit beside the indent.
constexpr int kUsualWidth = 80;
constexpr int kNarrowestWidth = 40;
// Rows a window needs besides a page's lines: the paging prompt comes at the line end after
// a full page, and the page's first line stands on the row where the last prompt was erased.
constexpr int kRowsBesidesPage = 2;

// The page length for the next line end: the drop file's, or, once the caller's client has
// reported its window, the longest page that fits it (never longer than the drop file's,
// unless the drop file gives none). Each line end reads the window afresh, so a resize takes
// effect from the next page on.
int32_t PageLengthNow() {
  int rows = LocalMode() ? 0 : SerialWindowRows();
  if (rows <= kRowsBesidesPage) return Caller.PageLength;  // not reported, or no room for a page
  int32_t fits = rows - kRowsBesidesPage;
  if (Caller.PageLengthFollowsWindow) return fits;
  return Caller.PageLength == 0 ? 0 : std::min(Caller.PageLength, fits);
}

// A line end on both sides that paging does not count.
void SendUncountedLineEnd() {
  if (!LocalMode()) SerialSendText(kCrLf);
  LocalScreen().NewLine();
}

bool EchoesToCaller() { return !LocalMode() && SerialEchoWanted(); }

// Erases on the local screen always, on the caller's side when to_caller is set; stops when
// the caller's side cannot take the erase.
void EraseOnSides(int count, bool to_caller) {
  PcScreen& screen = LocalScreen();
  for (int i = 0; i < count; ++i) {
    if (to_caller) {
      for (uint8_t byte : kEraseBytes) {
        if (SerialWriteByte(byte) == 0) return;
      }
    }
    screen.CursorLeft();
    screen.Write(" ");
    screen.CursorLeft();
  }
}

}  // namespace

void SetColor(TextColor color) {
  if (!Caller.AnsiColor) {
    LocalScreen().SetColor(7, 0);
    Terminal.ColorCode.clear();
    return;
  }
  LocalScreen().SetColor(LocalColorNumber(color), 0);
  Terminal.ColorCode = Terminal.ColorSequences[static_cast<int>(color)];
}

// The local screen shows what the caller's terminal shows for the bytes it is sent.
void SendText(std::string_view text) { SendText(text, LineCharset(text)); }

void SendText(std::string_view text, Charset text_charset) {
  std::string converted = TextForCharset(text, text_charset, Terminal.CallerCharset);
  if (!LocalMode()) {
    if (!Terminal.ColorCode.empty()) SerialSendText(Terminal.ColorCode);
    if (!converted.empty()) SerialSendText(converted);
  }
  // A screen nobody sees is spared turning the text into its characters too.
  if (!LocalScreen().Unseen()) LocalScreen().Write(CallerCharacters(converted, Terminal.CallerCharset));
}

void EchoKey(std::string_view key) {
  if (EchoesToCaller()) SerialSendText(key);
  LocalScreen().Write(CallerCharacters(key, KeysCharset()));
}

Charset KeysCharset() { return LocalMode() ? Charset::Cp437 : Terminal.CallerCharset; }

void SendNewLine() {
  SendUncountedLineEnd();
  int32_t page_length = PageLengthNow();
  if (page_length == 0) return;
  ++Terminal.LineCount;
  if (Terminal.Nonstop) Terminal.LineCount = 0;
  if (Terminal.LineCount > page_length && Terminal.PagePrompt) Terminal.PagePrompt();
  CheckTimeLimit();
}

void SendLine(std::string_view text) {
  SendText(text);
  SendNewLine();
}

void ClearScreen() {
  if (!LocalMode()) {
    SerialSendText(kFormFeed);
    if (Caller.AnsiColor) SerialSendText(kAnsiClear);
  }
  BlankRows(1, kTextWindowBottom);
  Terminal.LineCount = 0;
}

void EraseChars(int count) { EraseOnSides(count, !LocalMode()); }

void EchoLineEnd() {
  if (EchoesToCaller()) SerialSendText(kCrLf);
  LocalScreen().NewLine();
}

void EraseEcho(int count) { EraseOnSides(count, EchoesToCaller()); }

void BlankRows(int16_t top, int16_t bottom) {
  PcScreen& screen = LocalScreen();
  for (int row = top; row <= bottom; ++row) {
    screen.MoveCursor(row, 1);
    screen.Write(std::string(79, ' '));
  }
}

void SendPrompt(TextColor color, std::string_view prompt, std::optional<TextColor> typed_color) {
  Terminal.Prompt = PromptLine{color, std::string(prompt), typed_color, ""};
  SetColor(color);
  SendText(prompt);
  if (!typed_color) return;
  SetColor(*typed_color);
  SendText("");  // the caller's terminal takes the colour of the echo before the typing
}

void EndPrompt() { Terminal.Prompt.reset(); }

// The line in progress comes from the call's own record of it, never from the local screen,
// which no one may be watching: the caller gets the same bytes with or without a console.
void SendNotice(std::string_view text) {
  PcScreen& screen = LocalScreen();
  std::string color_code = Terminal.ColorCode;
  int foreground = screen.Foreground(), background = screen.Background();
  SendUncountedLineEnd();
  SetColor(TextColor::Yellow);
  SendText(text);
  SendUncountedLineEnd();
  if (!Terminal.Prompt) {
    Terminal.ColorCode = color_code;
    screen.SetColor(foreground, background);
    return;
  }
  PromptLine prompt = *Terminal.Prompt;
  SendPrompt(prompt.prompt_color, prompt.prompt, prompt.typed_color);
  // As the echo went: without a colour sequence of its own; also to a client that echoed the
  // keys itself, since the notice has taken them off the caller's line.
  std::string typed = TextForCharset(prompt.typed, KeysCharset(), Terminal.CallerCharset);
  if (!LocalMode()) SerialSendText(typed);
  LocalScreen().Write(CallerCharacters(typed, Terminal.CallerCharset));
  Terminal.Prompt = std::move(prompt);
}

int LineWidth() {
  int columns = LocalMode() ? 0 : SerialWindowColumns();
  if (columns <= 0) return kUsualWidth;
  return std::clamp(columns, kNarrowestWidth, kUsualWidth);
}

void ResetCallerAttributes() {
  if (!LocalMode() && Caller.AnsiColor) SerialSendText(kDefaultAttributes);
}

bool FlushOutput() { return LocalMode() || SerialFlush(); }

void WriteLocalLine(std::string_view text) {
  LocalScreen().Write(text);
  LocalScreen().NewLine();
}

}  // namespace vellorim
