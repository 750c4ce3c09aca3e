#include "linux/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

#include "linux/owned_fd.h"

namespace vellorim {
namespace {

constinit volatile sig_atomic_t end_signalled = 0;
constinit volatile sig_atomic_t shutdown_signalled = 0;
constinit volatile sig_atomic_t resized = 0;
constinit OwnedFd wake_read_end;
constinit OwnedFd wake_write_end;

void Wake() {
  // A handler may run between a failed call and the check of its errno, so the write here must
  // leave errno as it was.
  int saved_errno = errno;
  if (wake_write_end.Valid()) {
    char byte = 1;
    [[maybe_unused]] ssize_t n = write(wake_write_end.Get(), &byte, 1);
  }
  errno = saved_errno;
}

void OnEndSignal(int signal_number) {
  if (end_signalled == 0 && signal_number == SIGTERM) shutdown_signalled = 1;
  end_signalled = 1;
  Wake();
}

void OnResize(int) {
  resized = 1;
  Wake();
}

// Every signal whose default action ends the process, but the faults of the door itself.
sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGIO,
                            SIGPWR, SIGSTKFLT, SIGXCPU, SIGXFSZ}) {
    sigaddset(&set, signal_number);
  }
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) sigaddset(&set, signal_number);
  return set;
}

}  // namespace

void InstallSignalHandlers() {
  int ends[2];
  if (!wake_read_end.Valid() && pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) {
    wake_read_end.Reset(ends[0]);
    wake_write_end.Reset(ends[1]);
  }
  sigset_t ending = EndingSignals();
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  action.sa_mask = ending;  // one handler at a time
  action.sa_flags = 0;      // no SA_RESTART: a blocked write or poll returns with EINTR
  for (int signal_number = 1; signal_number <= SIGRTMAX; ++signal_number) {
    if (sigismember(&ending, signal_number) == 1) sigaction(signal_number, &action, nullptr);
  }
  std::signal(SIGPIPE, SIG_IGN);
  // A terminal of which the door is in a background group is no console for it (host.h);
  // should it touch one all the same, the call goes on instead of being stopped.
  std::signal(SIGTTOU, SIG_IGN);
  std::signal(SIGTTIN, SIG_IGN);
  struct sigaction resize {};
  resize.sa_handler = OnResize;
  sigemptyset(&resize.sa_mask);
  resize.sa_flags = SA_RESTART;  // a resize interrupts nothing but the waits
  sigaction(SIGWINCH, &resize, nullptr);
  sigprocmask(SIG_UNBLOCK, &ending, nullptr);
}

bool EndSignalled() { return end_signalled != 0; }

bool ShutdownSignalled() { return shutdown_signalled != 0; }

bool TakeResize() {
  if (resized == 0) return false;
  resized = 0;
  return true;
}

int SignalWakeFd() { return wake_read_end.Get(); }

void DrainSignalWake() {
  char buffer[16];
  while (wake_read_end.Valid() && read(wake_read_end.Get(), buffer, sizeof buffer) > 0) {
  }
}

}  // namespace vellorim
