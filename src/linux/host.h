// The host on Linux: files, clock and environment of the process; the local screen model,
// drawn on the operator's terminal; the operator's keyboard; waits that block in poll on
// the keyboard and the caller's line together.
//
// Which terminal: the screen is standard output when it is a terminal and not the caller's
// line, else the controlling terminal when it is not the line, else none (the model is then
// left unseen: nothing is drawn into it).
// The keyboard is standard input unless that is the line, else the controlling terminal
// when it is not the line, else none. Both are chosen at their first use, once the serial
// kit has opened the line or the call has turned out local; a terminal that another door
// holds as its console is neither (terminal_lock.h), nor is the controlling terminal while
// the door is in a background process group of it. A terminal that can address its
// cursor shows the screen model as it is; any other terminal gets the text window as plain
// lines. The console never holds up the call: it goes on being drawn during every wait.
#pragma once

#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "linux/error_stream_log.h"
#include "linux/local_keyboard.h"
#include "linux/owned_fd.h"
#include "linux/poll_wait.h"
#include "linux/renderer.h"
#include "linux/terminal_lock.h"
#include "platform/host.h"
#include "platform/serial_kit.h"

namespace vellorim {

class LinuxHost : public Host, private WaitCompanion {
 public:
  explicit LinuxHost(SerialKit& kit);
  LinuxHost(const LinuxHost&) = delete;
  LinuxHost& operator=(const LinuxHost&) = delete;
  ~LinuxHost() override;

  std::vector<std::string> ListDirectory(const std::string& directory) override;
  std::unique_ptr<InputFile> OpenFile(const std::string& path) override;
  bool IsDirectory(const std::string& path) override;
  LocalDateTime Now() override;
  int64_t SteadyMilliseconds() override;
  std::optional<std::string> GetEnv(const std::string& name) override;
  std::string WorkingDirectory() override;
  // The screen model; while output streams it is drawn as its renderer allows.
  PcScreen& Screen() override;
  std::optional<std::string> ReadKey() override;
  bool KeyboardEnded() override;
  bool ConsoleHeldElsewhere() override;
  bool ConsoleInBackground() override;
  bool EndRequested() override;
  bool ShutdownRequested() override;
  void WaitForInput(int timeout_ms) override;
  void WaitForLocalKey(int timeout_ms) override;
  // To the log file, and to standard error when that is neither the caller's line nor the
  // operator's terminal (the console); standard error is never waited for.
  void AppendOperatorLog(const std::string& log_file, const std::string& line) override;
  // Lines held back while standard input and output might still become the caller's line
  // (standard error sharing a pipe with them) go to standard error now, unless it is the line.
  void LineSettled() override;

  // Draws the final screen, which stays on the terminal, and gives the keyboard's terminal
  // its modes back. Lines standard error did not take are counted in the log file.
  void Finish();

 private:
  void AttachConsole();
  void Draw(bool before_wait);
  void DrawWhileStreaming();
  int BlockedFd() override;
  void Resume() override;
  void Wait(int timeout_ms);
  void NoteLogFailure(const std::string& log_file, int error);
  // Standard error takes the line now, holds it back until the line is settled, or not at all.
  void ToStandardError(const std::string& dated);
  bool LogGoesToStandardError();

  SerialKit& kit_;
  PcScreen screen_;
  bool attached_ = false;
  OwnedFd terminal_;  // the controlling terminal, when opened for screen or keyboard
  int console_fd_ = -1;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<LocalKeyboard> keyboard_ = std::make_unique<LocalKeyboard>();
  std::chrono::steady_clock::time_point last_draw_{};
  TerminalLocks locks_;
  bool held_elsewhere_ = false;
  bool in_background_ = false;
  bool log_failure_noted_ = false;
  std::string log_failure_note_;  // for standard error once the console's terminal is given back
  ErrorStreamLog error_log_{STDERR_FILENO};
  std::string log_file_;  // the log file the door last named
  bool line_settled_ = false;
  std::vector<int> settled_line_;        // the caller's line when it settled
  std::vector<std::string> held_lines_;  // dated, for standard error once the line is settled
};

}  // namespace vellorim
