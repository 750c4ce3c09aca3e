#include "terminal/operator_keys.h"

#include <cstdint>

#include "caller/caller_profile.h"
#include "core/diversions.h"
#include "core/records.h"
#include "platform/host.h"
#include "terminal/draw_status_bar.h"

namespace vellorim {
namespace {

// PC scan codes, after the zero byte of an extended key.
constexpr char kAltH = 35;
constexpr char kUp = 72;
constexpr char kDown = 80;
constexpr char kF1 = 59;

constexpr int64_t kListMs = 3000;
constexpr char kListTop[] = "Operator keys:  Alt-H ends the call   F1 shows these keys";
constexpr char kListBottom[] = "Up gives the caller a minute more   Down a minute less";

void ShowKeyList() {
  Terminal.OperatorKeysShownUntilMs = TheHost().SteadyMilliseconds() + kListMs;
  ShowOnBarRows(kListTop, kListBottom);
}

void ChangeTime(int32_t minutes) {
  ChangeAuthorizedTime(minutes);
  if (!Terminal.OperatorKeysShownUntilMs) RedrawStatusBar();
}

}  // namespace

void TakeOperatorKey(const std::string& key) {
  if (key.size() != 2 || key[0] != '\0') return;
  switch (key[1]) {
    case kAltH: throw OperatorEndedCall{};
    case kUp: ChangeTime(1); break;
    case kDown: ChangeTime(-1); break;
    case kF1: ShowKeyList(); break;
    default: break;
  }
}

int OperatorKeysWaitLimitMs() {
  if (!Terminal.OperatorKeysShownUntilMs) return -1;
  int64_t left = *Terminal.OperatorKeysShownUntilMs - TheHost().SteadyMilliseconds();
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
