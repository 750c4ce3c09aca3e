// Many doors at once, each on a pseudo-terminal line of its own, as on a board with that many
// nodes: each reaches its prompt, waits there, echoes keys typed on all lines at once, then
// shows a date and goes back to the board.
#include <signal.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "data.h"
#include "figures.h"
#include "process.h"

namespace vellorim::bench {
namespace {

constexpr char kPrompt[] = "or press [enter] to quit: ";
constexpr double kIdleSeconds = 5;
constexpr int kTypingRounds = 4;
constexpr double kEchoLimit = 10;  // seconds
constexpr long kPtysLeftFree = 64;
constexpr long kKernelStackKib = 16;  // a thread's on x86-64

// Enough descriptors for a far and a near side of every line.
void AllowDescriptors(int doors) {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = std::max<rlim_t>(limit.rlim_cur, std::min<rlim_t>(limit.rlim_max, 4 * doors + 64));
  setrlimit(RLIMIT_NOFILE, &limit);
}

std::vector<size_t> SizesOf(const std::vector<CallerLine*>& lines) {
  std::vector<size_t> sizes;
  for (const CallerLine* line : lines) sizes.push_back(line->received.size());
  return sizes;
}

// Reaps every door that ends within the limit, then stops the rest; gives how many ended with 0.
int ReapAll(const std::vector<pid_t>& pids, double limit_seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit_seconds);
  int clean = 0;
  std::vector<bool> reaped(pids.size(), false);
  size_t left = pids.size();
  while (left > 0 && std::chrono::steady_clock::now() < deadline) {
    for (size_t i = 0; i < pids.size(); ++i) {
      int status = 0;
      if (reaped[i] || waitpid(pids[i], &status, WNOHANG) != pids[i]) continue;
      reaped[i] = true;
      --left;
      clean += WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  for (size_t i = 0; i < pids.size(); ++i) {
    if (reaped[i]) continue;
    kill(pids[i], SIGKILL);
    waitpid(pids[i], nullptr, 0);
  }
  return clean;
}

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Sends `key` on every line at once and gives, for each line, the time from its send until
// `echo` came back; a line that gives none within the limit counts as the limit. The echoes
// are taken by a thread of their own as they come, from an epoll set, while the keys are
// still being sent: a line's echo never waits for the keys of the lines after it to go out,
// nor for a poll over every line.
std::vector<double> EchoTimes(const std::vector<CallerLine*>& lines, std::string_view key, std::string_view echo,
                              double limit_seconds) {
  std::vector<size_t> from = SizesOf(lines);
  OwnedFd ready(epoll_create1(EPOLL_CLOEXEC));
  for (size_t i = 0; i < lines.size(); ++i) {
    epoll_event event{EPOLLIN, {.u64 = i}};
    epoll_ctl(ready.Get(), EPOLL_CTL_ADD, lines[i]->pty.far.Get(), &event);
  }
  std::vector<Clock::time_point> sent(lines.size()), echoed(lines.size());
  std::vector<bool> came(lines.size(), false);
  std::thread taker([&] {
    size_t left = lines.size();
    Clock::time_point start = Clock::now();
    std::vector<epoll_event> events(256);
    while (left > 0 && SecondsSince(start) < limit_seconds) {
      int count = epoll_wait(ready.Get(), events.data(), static_cast<int>(events.size()), 100);
      for (int n = 0; n < count; ++n) {
        size_t i = events[n].data.u64;
        lines[i]->Drain();
        if (came[i] || lines[i]->received.find(echo, from[i]) == std::string::npos) continue;
        echoed[i] = Clock::now();
        came[i] = true;
        --left;
      }
    }
  });
  for (size_t i = 0; i < lines.size(); ++i) {
    sent[i] = Clock::now();
    lines[i]->Send(key);
  }
  taker.join();
  std::vector<double> times;
  for (size_t i = 0; i < lines.size(); ++i) {
    times.push_back(came[i] ? std::chrono::duration<double>(echoed[i] - sent[i]).count() : limit_seconds);
  }
  return times;
}

// A date typed and erased again at the prompt, key by key on all lines at once, some rounds
// over: the time each key took to come back.
std::vector<double> TypingEchoTimes(const std::vector<CallerLine*>& lines) {
  std::vector<double> times;
  for (int round = 0; round < kTypingRounds; ++round) {
    for (const char* key : {"0", "7", "/", "0", "4"}) {
      std::vector<double> each = EchoTimes(lines, key, key, kEchoLimit);
      times.insert(times.end(), each.begin(), each.end());
    }
    for (int erased = 0; erased < 5; ++erased) {
      std::vector<double> each = EchoTimes(lines, "\b", "\b \b", kEchoLimit);
      times.insert(times.end(), each.begin(), each.end());
    }
  }
  std::sort(times.begin(), times.end());
  return times;
}

double Percentile(const std::vector<double>& sorted, double fraction) {
  return sorted[std::min(sorted.size() - 1, static_cast<size_t>(fraction * static_cast<double>(sorted.size())))];
}

// The pseudo-terminals the machine has free, less some for everyone else's work.
int FreePseudoTerminals() {
  long most = 0, used = 0;
  std::ifstream("/proc/sys/kernel/pty/max") >> most;
  std::ifstream("/proc/sys/kernel/pty/nr") >> used;
  return static_cast<int>(std::max(0L, most - used - kPtysLeftFree));
}

// What each door holds at the prompt: its share of resident memory, its page tables and the
// kernel stack of its one thread.
long MemoryKib(const std::vector<pid_t>& pids) {
  long kib = 0;
  for (pid_t pid : pids) kib += PssKib(pid) + PageTablesKib(pid) + kKernelStackKib;
  return kib;
}

std::string KibADoor(long kib, int doors) { return Format("%.0f KiB", static_cast<double>(kib) / doors); }

Figures DoorsAtOnce(const Setup& setup, int asked) {
  double load = OneMinuteLoad();
  int doors = std::min(asked, FreePseudoTerminals());
  std::string n =
      std::to_string(doors) + (doors < asked ? " (the pseudo-terminals free of " + std::to_string(asked) + ")" : "");
  AllowDescriptors(doors);
  std::string directory = setup.scratch + "/nodes";
  std::filesystem::create_directories(directory);
  WriteDoorFiles(directory, Line::Uart);
  std::filesystem::copy_file(setup.small + "/MIRAL.JUL", directory + "/MIRAL.JUL",
                             std::filesystem::copy_options::overwrite_existing);
  std::vector<std::unique_ptr<CallerLine>> lines;
  std::vector<CallerLine*> ptys;
  std::vector<pid_t> pids;
  for (int node = 0; node < doors; ++node) {
    lines.push_back(std::make_unique<CallerLine>());
    ptys.push_back(lines.back().get());
    pids.push_back(Start(
        {{setup.door}, directory, {{"WCPORTID", "1"}, {"WCIRQID", "4"}, {"VELLORIM_COM1", lines.back()->pty.name}}}, -1,
        -1));
  }
  size_t at_prompt = ReadUntilAll(ptys, kPrompt, std::vector<size_t>(ptys.size(), 0), 120);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  long memory_before = MemoryKib(pids);
  double cpu_before = 0;
  for (pid_t pid : pids) cpu_before += CpuSeconds(pid);
  std::this_thread::sleep_for(std::chrono::duration<double>(kIdleSeconds));
  double idle_cpu = -cpu_before;
  for (pid_t pid : pids) idle_cpu += CpuSeconds(pid);

  std::vector<double> echoes = TypingEchoTimes(ptys);
  bool every_echo = echoes.back() < kEchoLimit;

  std::vector<size_t> before_date = SizesOf(ptys);
  auto start = std::chrono::steady_clock::now();
  for (CallerLine* line : ptys) line->Send("7/4\r");
  size_t shown = ReadUntilAll(ptys, "Displaying entries for July 4th.", before_date, 120);
  size_t served = ReadUntilAll(ptys, kPrompt, before_date, 120);
  double serve_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  long memory_after = MemoryKib(pids);
  for (CallerLine* line : ptys) line->Send("\r");
  ReadUntilAll(ptys, "Returning to main menu.", before_date, 60);
  int ended = ReapAll(pids, 60);

  bool all = at_prompt == ptys.size() && shown == ptys.size() && served == ptys.size();
  long grown = memory_after - memory_before;
  Figures figures = {
      {n + " doors on pseudo-terminals, each showing a date",
       std::to_string(std::min(shown, served)) + " served in " + Format("%.1f s", serve_seconds) + ", " +
           std::to_string(ended) + " ended with 0",
       "all", all && ended == doors},
      {n + " doors at the prompt, memory (shared part, page tables, kernel stack)",
       Format("%.1f MiB", memory_before / 1024.0) + " (" + KibADoor(memory_before, doors) + " a door)",
       "under 400 KiB a door", at_prompt == ptys.size() && memory_before < 400L * doors},
      {n + " doors at the prompt after a display, memory",
       Format("%.1f MiB", memory_after / 1024.0) + " (" + KibADoor(memory_after, doors) + " a door, " +
           KibADoor(grown, doors) + " more than before)",
       "within 16 KiB a door of before", all && grown <= 16L * doors},
      {n + " doors typing at once, key echo p50 / p99",
       Format("%.2f", Percentile(echoes, 0.5) * 1e3) + " / " + Format("%.2f ms", Percentile(echoes, 0.99) * 1e3) +
           " over " + std::to_string(echoes.size()) + " keys" + (every_echo ? "" : ", SOME NEVER ECHOED"),
       "p99 under 25 ms", at_prompt == ptys.size() && every_echo && Percentile(echoes, 0.99) < 0.025},
      {n + " doors at the prompt, CPU", Format("%.2f s", idle_cpu) + " over " + Format("%.0f s", kIdleSeconds),
       "0.00 s", at_prompt == ptys.size() && idle_cpu < 0.005},
  };
  for (Figure& figure : figures) figure.load = load;
  return figures;
}

}  // namespace

Figures ManyDoorsFigures(const Setup& setup, const std::vector<int>& counts) {
  Figures figures;
  for (int count : counts) {
    Figures taken = DoorsAtOnce(setup, count);
    figures.insert(figures.end(), taken.begin(), taken.end());
  }
  return figures;
}

}  // namespace vellorim::bench
