#include "terminal/operator_keys.h"

#include <cstdint>

#include "caller/caller_profile.h"
#include "core/diversions.h"
#include "core/records.h"
#include "core/scan_codes.h"
#include "platform/host.h"
#include "terminal/draw_status_bar.h"

namespace vellorim {
namespace {

constexpr int64_t kListMs = 3000;
constexpr char kListTop[] = "Operator keys:  Alt-H ends the call   F1 shows these keys";
constexpr char kListBottom[] = "Up gives the caller a minute more   Down a minute less";

void ShowKeyList() {
  Terminal.OperatorKeysShownUntilMs = TheHost().SteadyMilliseconds() + kListMs;
  ShowOnBarRows(kListTop, kListBottom);
}

void ChangeTime(int32_t minutes) {
  ChangeAuthorizedTime(minutes);
  // A redraw now would overwrite the list; the new time appears when the list ends and the bar is
  // redrawn.
  if (!Terminal.OperatorKeysShownUntilMs) RedrawStatusBar();
}

}  // namespace

void TakeOperatorKey(const std::string& key) {
  if (key.size() != 2 || key[0] != '\0') return;
  switch (static_cast<uint8_t>(key[1])) {
    case scan_code::kAltH: throw OperatorEndedCall{};
    case scan_code::kUp: ChangeTime(1); break;
    case scan_code::kDown: ChangeTime(-1); break;
    case scan_code::kF1: ShowKeyList(); break;
    default: break;
  }
}

int OperatorKeysWaitLimitMs() {
  if (!Terminal.OperatorKeysShownUntilMs) return -1;
  int64_t left = *Terminal.OperatorKeysShownUntilMs - TheHost().SteadyMilliseconds();
  // Asked 1200 ms after F1, this gives 1800.
  if (left > 0) return static_cast<int>(left);
  EndOperatorKeyList();
  return -1;
}

void EndOperatorKeyList() {
  if (!Terminal.OperatorKeysShownUntilMs) return;
  Terminal.OperatorKeysShownUntilMs.reset();
  RedrawStatusBar();
}

}  // namespace vellorim
