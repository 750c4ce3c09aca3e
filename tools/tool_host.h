// The host and the serial kit on which the tool runs the door's own operations: the files of
// one directory as the door's current directory, the system clock with a year of the tool's
// choice, a screen model nobody sees and no keyboard; and a line that records what the door
// sends to a caller.
#pragma once

#include <optional>
#include <string>

#include "platform/host.h"
#include "platform/serial_kit.h"

namespace vellorim::tool {

class ToolHost : public Host {
 public:
  std::vector<std::string> ListDirectory(const std::string& directory) override;
  std::unique_ptr<InputFile> OpenFile(const std::string& path) override;
  bool IsDirectory(const std::string& path) override;
  LocalDateTime Now() override;
  int64_t SteadyMilliseconds() override { return 0; }  // the tool never waits
  std::optional<std::string> GetEnv(const std::string& name) override;
  PcScreen& Screen() override { return screen_; }
  std::optional<std::string> ReadKey() override { return std::nullopt; }
  bool KeyboardEnded() override { return true; }
  bool ConsoleHeldElsewhere() override { return false; }
  bool ConsoleInBackground() override { return false; }
  void WaitForInput(int) override {}
  void WaitForLocalKey(int) override {}
  bool EndRequested() override { return false; }
  // The tool runs no call, so there is no operator log to keep.
  void AppendOperatorLog(const std::string&, const std::string&) override {}

  // The native path of a path the door uses, which is relative to root unless absolute.
  std::string Native(const std::string& path) const;

  std::string root;  // empty: the process's current directory
  int year = 0;      // the year of every date the clock gives
 private:
  PcScreen screen_;
};

// A caller's line that takes every byte and keeps it.
class RecordingKit : public SerialKit {
 public:
  int Open(int16_t, int16_t&, const LineSettings&) override { return 0; }
  void Close() override {}
  void FlushInput() override {}
  bool DataReady() override { return false; }
  bool CarrierDetected() override { return true; }
  uint8_t ReadByte() override { return 0; }
  bool WriteByte(uint8_t byte) override;
  bool SendText(std::string_view text) override;
  void Flush() override {}
  std::string IdentText() override { return ""; }
  bool EchoWanted() override { return true; }
  int WindowRows() override { return 0; }
  int WindowColumns() override { return 0; }
  int RoundTripMs() override { return -1; }
  std::string PeerAddress() override { return ""; }
  std::vector<int> LineDescriptors() const override { return {}; }
  LineWatch Watch() override { return {}; }

  std::string sent;
};

// Installs both, puts every record of the door back as a new process has it and sets the
// calendar up for the year: February's length and the weekdays follow it. Gives the host.
ToolHost& PrepareDoorRecords(ToolHost& host, RecordingKit& kit, int year);

// A leap year, so that every day of the year, 29 February included, is a date.
inline constexpr int kAnyLeapYear = 2024;

}  // namespace vellorim::tool
