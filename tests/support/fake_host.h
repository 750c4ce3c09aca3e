// A host for in-process calls: real files under a root directory, a clock that moves only
// when the door waits, a settable environment, the screen model, scripted local keys, and
// faults injected at any call of its operations.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>

#include "platform/host.h"
#include "platform/serial_kit.h"
#include "support/faults.h"

namespace vellorim::testing {

class FakeHost : public Host {
 public:
  std::vector<std::string> ListDirectory(const std::string& directory) override;
  std::unique_ptr<InputFile> OpenFile(const std::string& path) override;
  bool IsDirectory(const std::string& path) override;
  LocalDateTime Now() override;
  int64_t SteadyMilliseconds() override { return steady_ms; }
  std::optional<std::string> GetEnv(const std::string& name) override;
  PcScreen& Screen() override { return screen; }
  std::optional<std::string> ReadKey() override;
  bool KeyboardEnded() override { return keys.empty() && keyboard_ends; }
  bool ConsoleHeldElsewhere() override { return console_held_elsewhere; }
  bool ConsoleInBackground() override { return false; }
  void WaitForInput(int timeout_ms) override;
  void WaitForLocalKey(int timeout_ms) override;
  bool EndRequested() override { return end_requested; }
  std::string WorkingDirectory() override { return root; }
  void AppendOperatorLog(const std::string& log_file, const std::string& line) override;

  void Advance(int milliseconds);

  // The fake time a call may spend waiting: far more than any scripted call needs. A door
  // that waits longer never ends, and the test process aborts instead of spinning.
  static constexpr long long kWaitBudgetMs = 4LL * 3600 * 1000;

  std::string root;           // relative paths are taken from here
  SerialKit* line = nullptr;  // flushed at each wait, as the Linux host flushes its kit
  size_t read_size = 0;       // the most one read of a file gives (0: as much as asked)
  LocalDateTime now{2024, 7, 1, 12, 0, 0, 0};
  int64_t steady_ms = 0;  // moves with now
  std::map<std::string, std::string> environment;
  std::deque<std::string> keys;         // local keys, one each
  bool keyboard_ends = true;            // once the keys are used up the local input has ended
  bool console_held_elsewhere = false;  // the terminal is another door's console
  Faults faults;
  bool end_requested = false;           // an ending signal has arrived
  std::map<std::string, int> listings;  // how often each directory was listed
  PcScreen screen;
  std::vector<std::string> log;  // each operator log line as "log file| date line"
  long long waited_ms = 0;       // fake time spent in waits so far

 private:
  void Wait(SeamOp op, int timeout_ms);
};

}  // namespace vellorim::testing
