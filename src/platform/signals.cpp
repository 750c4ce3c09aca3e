#include "platform/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace vellorim {
namespace {

volatile sig_atomic_t end_signalled = 0;
int wake_pipe[2] = {-1, -1};

void OnEndSignal(int) {
  int saved_errno = errno;
  end_signalled = 1;
  if (wake_pipe[1] >= 0) {
    char byte = 1;
    [[maybe_unused]] ssize_t n = write(wake_pipe[1], &byte, 1);
  }
  errno = saved_errno;
}

// Every signal whose default action ends the process, but the faults of the door itself.
sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                            SIGIO, SIGPWR, SIGSTKFLT, SIGXCPU, SIGXFSZ}) {
    sigaddset(&set, signal_number);
  }
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) sigaddset(&set, signal_number);
  return set;
}

}  // namespace

void InstallSignalHandlers() {
  if (wake_pipe[0] < 0 && pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) wake_pipe[0] = wake_pipe[1] = -1;
  sigset_t ending = EndingSignals();
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  action.sa_mask = ending;  // one handler at a time
  action.sa_flags = 0;      // no SA_RESTART: a blocked write or poll returns with EINTR
  for (int signal_number = 1; signal_number <= SIGRTMAX; ++signal_number) {
    if (sigismember(&ending, signal_number) == 1) sigaction(signal_number, &action, nullptr);
  }
  std::signal(SIGPIPE, SIG_IGN);
  sigprocmask(SIG_UNBLOCK, &ending, nullptr);
}

bool EndSignalled() { return end_signalled != 0; }

int SignalWakeFd() { return wake_pipe[0]; }

void DrainSignalWake() {
  char buffer[16];
  while (wake_pipe[0] >= 0 && read(wake_pipe[0], buffer, sizeof buffer) > 0) {
  }
}

}  // namespace vellorim
