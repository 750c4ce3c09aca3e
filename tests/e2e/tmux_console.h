// A real terminal for the local console: a detached tmux session (80 by 25 cells unless
// told otherwise) on a server of its own, read back with capture-pane.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vellorim::e2e {

class TmuxConsole {
 public:
  // Runs program in directory, with these settings of env (NAME=value, --unset=NAME). When it
  // ends the pane stays as the program left it.
  TmuxConsole(const std::string& directory, const std::vector<std::string>& env, const std::string& program,
              int columns = 80, int rows = 25);
  ~TmuxConsole();
  TmuxConsole(const TmuxConsole&) = delete;
  TmuxConsole& operator=(const TmuxConsole&) = delete;

  // The rows of the pane as text, trailing blanks removed; with_attributes keeps the colour
  // sequences tmux reports.
  std::vector<std::string> Rows(bool with_attributes = false) const;
  // Waits until some row contains text; false at the limit.
  bool WaitFor(const std::string& text, std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) const;
  void Type(const std::string& tmux_keys) const;
  // Gives the pane a new size; the program gets SIGWINCH.
  void Resize(int columns, int rows);
  std::string Format(const std::string& format) const;  // a tmux format of the pane
  // The program's exit code once it has ended within the limit.
  std::optional<int> ExitCode(std::chrono::milliseconds limit) const;

 private:
  std::string Tmux(const std::string& arguments) const;
  std::string server_;
  int rows_;
  std::string exit_file_;
};

}  // namespace vellorim::e2e
