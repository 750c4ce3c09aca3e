#include "terminal/output.h"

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
// For a UTF-8 terminal, which may well ignore a form feed: home the cursor, erase the screen.
constexpr char kAnsiClear[] = "\x1b[H\x1b[2J";
constexpr uint8_t kEraseBytes[] = {8, ' ', 8};

PcScreen& LocalScreen() { return TheHost().Screen(); }

// One window row stays for the paging prompt; a size change is followed at the next line end.
void TakePageLengthFromWindow() {
  if (LocalMode() || !Caller.PageLengthFollowsWindow) return;
  int rows = SerialWindowRows();
  if (rows >= 2) Caller.PageLength = rows - 1;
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
  TakePageLengthFromWindow();
  if (Caller.PageLength == 0) return;
  ++Terminal.LineCount;
  if (Terminal.Nonstop) Terminal.LineCount = 0;
  if (Terminal.LineCount > Caller.PageLength && Terminal.PagePrompt) Terminal.PagePrompt();
  CheckTimeLimit();
}

void SendLine(std::string_view text) {
  SendText(text);
  SendNewLine();
}

void ClearScreen() {
  if (!LocalMode()) {
    SerialSendText(kFormFeed);
    if (Terminal.CallerCharset == Charset::Utf8) SerialSendText(kAnsiClear);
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

void SendNotice(std::string_view text) {
  PcScreen& screen = LocalScreen();
  std::string color_code = Terminal.ColorCode;
  int foreground = screen.Foreground(), background = screen.Background();
  std::string line_so_far = screen.RowText(screen.CursorRow()).substr(0, screen.CursorColumn() - 1);
  SendUncountedLineEnd();
  SetColor(TextColor::Yellow);
  SendText(text);
  SendUncountedLineEnd();
  Terminal.ColorCode = color_code;
  screen.SetColor(foreground, background);
  SendText(line_so_far);
}

bool FlushOutput() { return LocalMode() || SerialFlush(); }

void WriteLocalLine(std::string_view text) {
  LocalScreen().Write(text);
  LocalScreen().NewLine();
}

}  // namespace vellorim
