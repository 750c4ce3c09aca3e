// The host on Linux: files, clock and environment of the process; the local screen model;
// standard input as the local keyboard.
#pragma once

#include "platform/host.h"

namespace vellorim {

class LinuxHost : public Host {
 public:
  std::vector<std::string> ListDirectory(const std::string& directory) override;
  std::unique_ptr<InputFile> OpenFile(const std::string& path) override;
  LocalDateTime Now() override;
  std::optional<std::string> GetEnv(const std::string& name) override;
  PcScreen& Screen() override { return screen_; }
  std::optional<std::string> ReadKey() override;
  bool KeyboardEnded() override { return keyboard_ended_; }
  void WaitForInput(int timeout_ms) override;

 private:
  PcScreen screen_;
  bool keyboard_ended_ = false;
};

}  // namespace vellorim
