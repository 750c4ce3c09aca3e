// A real terminal for the local console: a detached tmux session of 80 by 25 cells on a
// server of its own, read back with capture-pane.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vellorim::e2e {

class TmuxConsole {
 public:
  // Runs program in directory, with these NAME=value settings. When it ends the pane stays
  // as the program left it.
  TmuxConsole(const std::string& directory, const std::vector<std::string>& env, const std::string& program);
  ~TmuxConsole();
  TmuxConsole(const TmuxConsole&) = delete;
  TmuxConsole& operator=(const TmuxConsole&) = delete;

  // The 25 rows of the pane as text, trailing blanks removed; with_attributes keeps the
  // colour sequences tmux reports.
  std::vector<std::string> Rows(bool with_attributes = false) const;
  // Waits until some row contains text; false at the limit.
  bool WaitFor(const std::string& text, std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) const;
  void Type(const std::string& tmux_keys) const;
  std::string Format(const std::string& format) const;  // a tmux format of the pane
  // The program's exit code once it has ended within the limit.
  std::optional<int> ExitCode(std::chrono::milliseconds limit) const;

 private:
  std::string Tmux(const std::string& arguments) const;
  std::string server_;
  std::string exit_file_;
};

}  // namespace vellorim::e2e
