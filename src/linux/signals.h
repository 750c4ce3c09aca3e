// The signals that end a call: every signal whose default action would end the process,
// except the ones that report a fault of the door itself (SIGSEGV, SIGBUS, SIGILL, SIGFPE,
// SIGTRAP, SIGSYS, SIGABRT), which keep their default so that a fault is never mistaken for
// the board's wish. SIGHUP (the line or the operator's terminal hung up), SIGTERM (the board
// stops the door), SIGINT, SIGQUIT, SIGUSR1, SIGALRM, SIGPWR, the real-time signals and the
// rest only raise a flag: the door then ends the call as on a carrier loss and restores the
// terminals on its ordinary way out. SIGPIPE is ignored, so a write to a closed line fails
// with EPIPE and counts as carrier loss. SIGTTOU and SIGTTIN are ignored: a door started in
// a background group of its terminal is never stopped by them.
// SIGWINCH (the operator's terminal was resized) ends nothing: it only wakes the waits, so
// the console is redrawn at once.
#pragma once

namespace vellorim {

// Installs the handlers and unblocks the ending signals, so that one already pending when
// the process started is taken at once. The door runs this before anything else (see
// main.cpp); running it again changes nothing.
void InstallSignalHandlers();

// An ending signal has arrived.
bool EndSignalled();
// The first ending signal was SIGTERM: a shutdown, not a line that hung up.
bool ShutdownSignalled();

// A SIGWINCH has arrived since the last call.
bool TakeResize();

// A descriptor that becomes readable when such a signal or a SIGWINCH arrives, so that a
// poll blocked on it wakes, also for a signal that came just before the poll began. The
// waiter drains it after waking (the flags stay set), so later waits block again.
int SignalWakeFd();
void DrainSignalWake();

}  // namespace vellorim
