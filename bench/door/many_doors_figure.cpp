// Many doors at once, each on a pseudo-terminal line of its own, as on a board with that many
// nodes: each reaches its prompt, waits there, echoes keys typed on all lines at once, then
// shows a date and goes back to the board.
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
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
// `echo` came back; a line that gives none within the limit counts as the limit.
std::vector<double> EchoTimes(const std::vector<CallerLine*>& lines, std::string_view key, std::string_view echo,
                              double limit_seconds) {
  std::vector<size_t> from = SizesOf(lines);
  std::vector<Clock::time_point> sent;
  for (CallerLine* line : lines) {
    sent.push_back(Clock::now());
    line->Send(key);
  }
  std::vector<double> times(lines.size(), -1);
  size_t left = lines.size();
  Clock::time_point start = Clock::now();
  while (left > 0 && SecondsSince(start) < limit_seconds) {
    std::vector<pollfd> waiting;
    for (const CallerLine* line : lines) waiting.push_back({line->pty.far.Get(), POLLIN, 0});
    poll(waiting.data(), waiting.size(), 100);
    for (size_t i = 0; i < lines.size(); ++i) {
      if (times[i] >= 0 || waiting[i].revents == 0) continue;
      lines[i]->Drain();
      if (lines[i]->received.find(echo, from[i]) == std::string::npos) continue;
      times[i] = SecondsSince(sent[i]);
      --left;
    }
  }
  for (double& time : times) time = time < 0 ? limit_seconds : time;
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

}  // namespace

Figures ManyDoorsFigures(const Setup& setup, int doors) {
  AllowDescriptors(doors);
  std::string directory = setup.scratch + "/nodes";
  std::filesystem::create_directory(directory);
  WriteDoorFiles(directory, Line::Uart);
  std::filesystem::copy_file(setup.small + "/MIRAL.JUL", directory + "/MIRAL.JUL");
  std::vector<std::unique_ptr<CallerLine>> lines;
  std::vector<CallerLine*> ptys;
  std::vector<pid_t> pids;
  for (int node = 0; node < doors; ++node) {
    lines.push_back(std::make_unique<CallerLine>());
    ptys.push_back(lines.back().get());
    pids.push_back(Start({{setup.door}, directory,
                          {{"WCPORTID", "1"}, {"WCIRQID", "4"}, {"VELLORIM_COM1", lines.back()->pty.name}}},
                         -1, -1));
  }
  size_t at_prompt = ReadUntilAll(ptys, kPrompt, std::vector<size_t>(ptys.size(), 0), 120);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  long pss = 0;
  double cpu_before = 0;
  for (pid_t pid : pids) {
    pss += PssKib(pid);
    cpu_before += CpuSeconds(pid);
  }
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
  for (CallerLine* line : ptys) line->Send("\r");
  ReadUntilAll(ptys, "Returning to main menu.", before_date, 60);
  int ended = ReapAll(pids, 60);

  std::string n = std::to_string(doors);
  bool all = at_prompt == ptys.size() && shown == ptys.size() && served == ptys.size();
  return {
      {n + " doors on pseudo-terminals, each showing a date",
       std::to_string(std::min(shown, served)) + " served in " + Format("%.1f s", serve_seconds) + ", " +
           std::to_string(ended) + " ended with 0",
       "all " + n, all && ended == doors},
      {n + " doors at the prompt, proportional memory",
       Format("%.1f MiB", pss / 1024.0) + " (" + Format("%.0f KiB", static_cast<double>(pss) / doors) + " a door)",
       "under 400 KiB a door", at_prompt == ptys.size() && pss < 400L * doors},
      {n + " doors typing at once, key echo p50 / p99",
       Format("%.2f", Percentile(echoes, 0.5) * 1e3) + " / " + Format("%.2f ms", Percentile(echoes, 0.99) * 1e3) +
           " over " + std::to_string(echoes.size()) + " keys" + (every_echo ? "" : ", SOME NEVER ECHOED"),
       "p99 under 50 ms", at_prompt == ptys.size() && every_echo && Percentile(echoes, 0.99) < 0.05},
      {n + " doors at the prompt, CPU", Format("%.2f s", idle_cpu) + " over " + Format("%.0f s", kIdleSeconds),
       "0.00 s", at_prompt == ptys.size() && idle_cpu < 0.005},
  };
}

}  // namespace vellorim::bench
