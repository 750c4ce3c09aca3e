// The signals that end a call. SIGHUP (the line or the operator's terminal hung up), SIGTERM
// (the board or the system stops the door) and SIGINT only raise a flag: the door then ends
// the call as on a carrier loss and restores the terminals on its ordinary way out.
// SIGPIPE is ignored, so a write to a closed line fails with EPIPE and counts as carrier loss.
// SIGWINCH (the operator's terminal was resized) ends nothing: it only wakes the waits, so
// the console is redrawn at once.
#pragma once

namespace vellorim {

void InstallSignalHandlers();

// A SIGHUP, SIGTERM or SIGINT has arrived.
bool EndSignalled();

// A SIGWINCH has arrived since the last call.
bool TakeResize();

// A descriptor that becomes readable when such a signal or a SIGWINCH arrives, so that a
// poll blocked on it wakes, also for a signal that came just before the poll began. The
// waiter drains it after waking (the flags stay set), so later waits block again.
int SignalWakeFd();
void DrainSignalWake();

}  // namespace vellorim
