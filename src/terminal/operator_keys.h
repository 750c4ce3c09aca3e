// The operator's keys on the local keyboard while a caller is connected; every other local
// key is dropped. Alt-H ends the call, Up and Down give the caller a minute more or less,
// F1 lists these keys on the bar rows for a few seconds (the caller never sees them).
#pragma once

#include <string>

namespace vellorim {

// Acts on a local key; throws OperatorEndedCall for Alt-H.
void TakeOperatorKey(const std::string& key);
// Puts the status bar back once the list of keys has been shown long enough; how long a
// wait may last before that is due, -1 while no list is shown.
int OperatorKeysWaitLimitMs();
// Puts the status bar back now if the list of keys shows, as at the end of a call, so that
// the final screen keeps the bar.
void EndOperatorKeyList();

}  // namespace vellorim
