// Many doors at once, each on a pseudo-terminal line of its own, as on a board with that many
// nodes: each reaches its prompt, waits there, then shows a date and goes back to the board.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data.h"
#include "figures.h"
#include "process.h"

namespace vellorim::bench {
namespace {

constexpr char kPrompt[] = "or press [enter] to quit: ";
constexpr double kIdleSeconds = 5;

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
      {n + " doors at the prompt, CPU", Format("%.2f s", idle_cpu) + " over " + Format("%.0f s", kIdleSeconds),
       "0.00 s", at_prompt == ptys.size() && idle_cpu < 0.005},
  };
}

}  // namespace vellorim::bench
