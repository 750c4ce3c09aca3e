#include "e2e/tmux_console.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/wait_until.h"

namespace vellorim::e2e {
namespace {

std::string Run(const std::string& command) {
  std::string output;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    pclose(pipe);
  }
  return output;
}

}  // namespace

TmuxConsole::TmuxConsole(const std::string& directory, const std::vector<std::string>& env, const std::string& program,
                         int columns, int rows)
    : rows_(rows) {
  static int sessions = 0;
  server_ = "vellorim-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++sessions);
  exit_file_ = directory + "/.exit-" + server_;
  // Through env, which can also set or unset TERM (tmux sets its own for the pane).
  std::string command = "env";
  for (const std::string& setting : env) command += " \"" + setting + "\"";
  // The shell keeps the pane open and quiet once the program has ended.
  command += " \"" + program + "\"; echo $? > \"" + exit_file_ + "\"; exec sleep 600";
  Tmux("new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " -c '" + directory + "' '" +
       command + "' \\; set-option -g status off");
}

// The pane's shell leads the process group the program runs in. The program may outlive the
// hang-up that the server's end sends it, so the whole group goes first.
TmuxConsole::~TmuxConsole() {
  // If the server gives no answer, atoi yields 0 and the kill is skipped; kill(0) would hit the
  // test's own process group.
  if (int leader = std::atoi(Format("#{pane_pid}").c_str()); leader > 0) kill(-leader, SIGKILL);
  Tmux("kill-server");
  unlink(exit_file_.c_str());
}

std::string TmuxConsole::Tmux(const std::string& arguments) const {
  return Run("tmux -L " + server_ + " -f /dev/null " + arguments + " 2>/dev/null");
}

std::vector<std::string> TmuxConsole::Rows(bool with_attributes) const {
  std::istringstream text(Tmux(std::string("capture-pane -p") + (with_attributes ? " -e" : "")));
  std::vector<std::string> rows;
  for (std::string row; std::getline(text, row);) {
    while (!row.empty() && row.back() == ' ') row.pop_back();
    rows.push_back(row);
  }
  // Pads or cuts the result to the pane's height, so callers may index each row even when tmux
  // returned nothing.
  rows.resize(static_cast<size_t>(rows_));
  return rows;
}

bool TmuxConsole::WaitFor(const std::string& text, std::chrono::milliseconds limit) const {
  return testing::WaitUntil(
      [&] {
        for (const std::string& row : Rows()) {
          if (row.find(text) != std::string::npos) return true;
        }
        return false;
      },
      limit);
}

void TmuxConsole::Type(const std::string& tmux_keys) const { Tmux("send-keys " + tmux_keys); }

void TmuxConsole::Resize(int columns, int rows) {
  rows_ = rows;
  Tmux("resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

std::string TmuxConsole::Format(const std::string& format) const {
  std::string value = Tmux("display-message -p '" + format + "'");
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

std::optional<int> TmuxConsole::ExitCode(std::chrono::milliseconds limit) const {
  std::string status;
  bool ended = testing::WaitUntil(
      [&] {
        std::ifstream(exit_file_) >> status;
        return !status.empty();
      },
      limit);
  if (!ended) return std::nullopt;
  return std::stoi(status);
}

}  // namespace vellorim::e2e
