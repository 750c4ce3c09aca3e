#include "terminal/draw_status_bar.h"

#include <cstdio>
#include <string>

#include "core/records.h"
#include "platform/host.h"
#include "terminal/screen_rows.h"

namespace vellorim {
namespace {

constexpr int kBarWidth = 78;
constexpr size_t kTitleWidth = 30;

std::string TimeOfDay(const LocalDateTime& now) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", now.hour, now.minute, now.second);
  return text;
}

std::string ConnectionItem() {
  std::string entered = " entered at " + TimeOfDay(TheHost().Now());
  if (Call.PortNumber > 0) return Caller.PortName + " at " + Caller.ConnectSpeed + entered;
  return "LOCAL MODE" + entered;
}

// The level with a blank before it (a minus sign instead when negative) and one after it.
std::string SecurityItem() {
  std::string sign = Caller.SecurityLevel >= 0 ? " " : "";
  return "Security: " + sign + std::to_string(Caller.SecurityLevel) + " ";
}

void BlankBarRows(PcScreen& screen) {
  screen.SetColor(0, 7);
  screen.WriteAt(kTitleRow, 1, std::string(kBarWidth, ' '));
  screen.WriteAt(kCallerRow, 1, std::string(kBarWidth, ' '));
}

// Every item is written whole in the order below, so a later one overwrites an earlier one
// where they meet; WriteAt stops each at column 80.
void WriteBarRows(PcScreen& screen) {
  BlankBarRows(screen);
  screen.WriteAt(kTitleRow, 5, StatusBarTitle(kProgramTitle));
  screen.WriteAt(kTitleRow, 40, Terminal.BarConnection);
  screen.WriteAt(kCallerRow, 5, Caller.FullName + " authorized until " + Caller.AuthorizedUntil);
  screen.WriteAt(kCallerRow, 55, SecurityItem());
}

// Writes on the bar rows and puts the cursor and colour back where the text window had them.
template <typename Write>
void OnBarRows(Write write) {
  PcScreen& screen = TheHost().Screen();
  int row = screen.CursorRow(), column = screen.CursorColumn();
  int foreground = screen.Foreground(), background = screen.Background();
  write(screen);
  screen.SetColor(foreground, background);
  screen.MoveCursor(row, column);
}

}  // namespace

std::string_view StatusBarTitle(std::string_view title) { return title.substr(0, kTitleWidth); }

// The clock is read before the screen is touched: a failure there must not leave the cursor
// and colour in the bar, where the failure report would then be written.
void DrawStatusBar() {
  Terminal.BarConnection = ConnectionItem();
  PcScreen& screen = TheHost().Screen();
  screen.Clear();
  WriteBarRows(screen);
  screen.SetColor(7, 0);
  screen.SetWindow(1, kTextWindowBottom);
  screen.MoveCursor(1, 1);
}

void RedrawStatusBar() { OnBarRows(WriteBarRows); }

void ShowOnBarRows(std::string_view top, std::string_view bottom) {
  OnBarRows([&](PcScreen& screen) {
    BlankBarRows(screen);
    screen.WriteAt(kTitleRow, 5, top);
    screen.WriteAt(kCallerRow, 5, bottom);
  });
}

}  // namespace vellorim
