#include "terminal/operator_keys.h"

#include <cmath>

#include "caller/caller_profile.h"
#include "core/diversions.h"
#include "core/records.h"
#include "platform/host.h"
#include "terminal/port.h"

namespace vellorim {
namespace {

// PC scan codes, after the zero byte of an extended key.
constexpr char kAltH = 35;
constexpr char kUp = 72;
constexpr char kDown = 80;
constexpr char kF1 = 59;

constexpr int kListSeconds = 3;
constexpr char kListTop[] = "Operator keys:  Alt-H ends the call   F1 shows these keys";
constexpr char kListBottom[] = "Up gives the caller a minute more   Down a minute less";

void ShowKeyList() {
  LocalDateTime until = TheHost().Now();
  until.second += kListSeconds;  // compared by SecondsSince, which takes seconds past 59
  Terminal.OperatorKeysShownUntil = until;
  ShowOnBarRows(kListTop, kListBottom);
}

void ChangeTime(int32_t minutes) {
  ChangeAuthorizedTime(minutes);
  if (!Terminal.OperatorKeysShownUntil) RedrawStatusBar();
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
  if (!Terminal.OperatorKeysShownUntil) return -1;
  double left = Terminal.OperatorKeysShownUntil->SecondsSince(TheHost().Now());
  if (left > 0) return static_cast<int>(std::ceil(left * 1000));
  EndOperatorKeyList();
  return -1;
}

void EndOperatorKeyList() {
  if (!Terminal.OperatorKeysShownUntil) return;
  Terminal.OperatorKeysShownUntil.reset();
  RedrawStatusBar();
}

}  // namespace vellorim
