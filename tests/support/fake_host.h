// A host for in-process calls: real files under a root directory, a clock that moves only
// when the door waits, a settable environment, the screen model and scripted local keys.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>

#include "platform/host.h"

namespace vellorim::testing {

class FakeHost : public Host {
 public:
  std::vector<std::string> ListDirectory(const std::string& directory) override;
  std::unique_ptr<InputFile> OpenFile(const std::string& path) override;
  LocalDateTime Now() override { return now; }
  std::optional<std::string> GetEnv(const std::string& name) override;
  PcScreen& Screen() override { return screen; }
  std::optional<std::string> ReadKey() override;
  bool KeyboardEnded() override { return keys.empty() && keyboard_ends; }
  void WaitForInput(int timeout_ms) override;
  void WaitForLocalKey(int timeout_ms) override { WaitForInput(timeout_ms); }
  bool EndRequested() override { return end_requested; }

  void Advance(int milliseconds);

  std::string root;  // relative paths are taken from here
  LocalDateTime now{2024, 7, 1, 12, 0, 0, 0};
  std::map<std::string, std::string> environment;
  std::deque<std::string> keys;  // local keys, one each
  bool keyboard_ends = true;     // once the keys are used up the local input has ended
  int wait_count = 0;
  bool end_requested = false;  // an ending signal has arrived
  // Makes the open_failure_at-th OpenFile (counted from 1) fail with this code.
  int open_failure_at = 0;
  int open_failure_code = 57;
  int opens = 0;
  PcScreen screen;
};

}  // namespace vellorim::testing
