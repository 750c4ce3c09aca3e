#include "linux/host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/records.h"
#include "linux/console_renderer.h"
#include "linux/files.h"
#include "linux/line_renderer.h"
#include "linux/operator_log_file.h"
#include "linux/process.h"
#include "linux/signals.h"
#include "linux/terminfo.h"

namespace vellorim {
namespace {

bool IsControllingTerminal(int fd) {
  if (!MayBeTerminal(fd)) return false;
  pid_t session = tcgetsid(fd);
  return session != -1 && session == getsid(0);
}

// The door's controlling terminal, of which it is in a background process group (started
// with & from a shell): drawing on it or setting its modes would stop the door, and its keys
// belong to the foreground job.
bool InBackgroundOf(int fd) {
  if (fd < 0 || !IsControllingTerminal(fd)) return false;
  pid_t foreground = tcgetpgrp(fd);
  return foreground != -1 && foreground != getpgrp();
}

bool SameDevice(int a, int b) {
  struct stat first {
  }, second{};
  if (fstat(a, &first) != 0 || fstat(b, &second) != 0) return false;
  return S_ISCHR(first.st_mode) && S_ISCHR(second.st_mode) && first.st_rdev == second.st_rdev;
}

// The same file, the same device, or both the controlling terminal.
bool SameLine(int a, int b) {
  if (a == b || SameOpenFile(a, b) || SameDevice(a, b)) return true;
  return IsControllingTerminal(a) && IsControllingTerminal(b);
}

bool IsLine(int fd, const std::vector<int>& line_fds) {
  return std::any_of(line_fds.begin(), line_fds.end(), [fd](int line_fd) { return SameLine(fd, line_fd); });
}

// Standard error is a place for the log unless it is the caller's line, or the operator's
// terminal that the console is drawn on (a terminal shared with standard input or output, or
// the controlling terminal). Until the line is settled, standard input and output may still
// become it, so sharing anything but a plain file with them keeps the log off for now.
bool StandardErrorTakesLog(const std::vector<int>& line, bool settled) {
  if (!IsOpenDescriptor(STDERR_FILENO) || IsControllingTerminal(STDERR_FILENO)) return false;
  std::vector<int> kept_off = line;
  for (int fd : {STDIN_FILENO, STDOUT_FILENO}) {
    struct stat status {};
    if (fstat(fd, &status) != 0 || S_ISREG(status.st_mode)) continue;
    // Once settled, a pipe is nobody's line but the one the kit serves; a terminal or a
    // socket still may be the operator's or the caller's (a local call on a socket).
    if (!settled || !S_ISFIFO(status.st_mode)) kept_off.push_back(fd);
  }
  return !IsLine(STDERR_FILENO, kept_off);
}

// Lines held back for standard error until the line settles: start-up says little.
constexpr size_t kMostHeldLines = 64;

}  // namespace

LinuxHost::LinuxHost(SerialKit& kit) : kit_(kit) {}

LinuxHost::~LinuxHost() { Finish(); }

void LinuxHost::AttachConsole() {
  if (attached_) return;
  attached_ = true;
  std::vector<int> line = kit_.LineDescriptors();
  auto controlling_terminal = [&] {
    if (!terminal_.Valid()) terminal_.Reset(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
    return terminal_.Valid() && !IsLine(terminal_.Get(), line) ? terminal_.Get() : -1;
  };
  int screen_fd = IsTerminal(STDOUT_FILENO) && !IsLine(STDOUT_FILENO, line) ? STDOUT_FILENO : controlling_terminal();
  int keyboard_fd =
      IsOpenDescriptor(STDIN_FILENO) && !IsLine(STDIN_FILENO, line) ? STDIN_FILENO : controlling_terminal();
  for (int* fd : {&screen_fd, &keyboard_fd}) {
    if (InBackgroundOf(*fd)) {
      *fd = -1;
      in_background_ = true;
    } else if (!locks_.Take(*fd)) {
      *fd = -1;
      held_elsewhere_ = true;
    }
  }
  int description_fd = screen_fd >= 0 ? screen_fd : (keyboard_fd >= 0 && IsTerminal(keyboard_fd) ? keyboard_fd : -1);
  bool described = description_fd >= 0 && terminfo::Load(description_fd);
  if (screen_fd >= 0) {
    console_fd_ = screen_fd;
    if (described) renderer_ = ConsoleRenderer::ForTerminal(screen_fd);
    if (!renderer_) renderer_ = std::make_unique<LineRenderer>(screen_fd);
    SetWaitCompanion(this);
  } else {
    screen_.LeaveUnseen();
  }
  if (keyboard_fd >= 0) {
    std::vector<KeySequence> keys = described ? TerminfoKeySequences() : std::vector<KeySequence>{};
    keyboard_ = std::make_unique<LocalKeyboard>(keyboard_fd, KeyDecoder(std::move(keys)));
  }
}

void LinuxHost::Draw(bool before_wait) {
  if (!renderer_) return;
  if (TakeResize()) renderer_->Redraw();
  renderer_->Draw(screen_, before_wait);
  last_draw_ = std::chrono::steady_clock::now();
}

void LinuxHost::DrawWhileStreaming() {
  if (renderer_ && std::chrono::steady_clock::now() - last_draw_ >= renderer_->StreamingInterval()) Draw(false);
}

int LinuxHost::BlockedFd() { return renderer_ ? renderer_->BlockedFd() : -1; }

void LinuxHost::Resume() { Draw(true); }

PcScreen& LinuxHost::Screen() {
  DrawWhileStreaming();
  return screen_;
}

void LinuxHost::Finish() {
  AttachConsole();
  SetWaitCompanion(nullptr);
  if (renderer_) renderer_->Finish(screen_);
  renderer_.reset();
  keyboard_->Restore();
  if (!log_failure_note_.empty() && console_fd_ >= 0 && SameLine(STDERR_FILENO, console_fd_)) {
    error_log_.Write(log_failure_note_);
  }
  log_failure_note_.clear();
  console_fd_ = -1;
  locks_.Release();  // only once the terminal has its modes back
  terminal_.Reset();
  // Held back and never settled: a start-up that ended before the line. Standard input on a
  // terminal is the operator's, so standard output is no caller's line either.
  if (!line_settled_ && isatty(STDIN_FILENO) && StandardErrorTakesLog(kit_.LineDescriptors(), true)) {
    for (const std::string& held : held_lines_) error_log_.Write(held);
  }
  held_lines_.clear();
  std::optional<std::string> dropped = error_log_.TakeDroppedNote();
  if (dropped && !log_file_.empty()) AppendLogLine(log_file_, DatedLogLine(Now(), kProgramTitle + (": " + *dropped)));
}

std::vector<std::string> LinuxHost::ListDirectory(const std::string& directory) {
  return linux_files::ListDirectory(directory);
}

std::unique_ptr<InputFile> LinuxHost::OpenFile(const std::string& path) { return linux_files::OpenFile(path); }

bool LinuxHost::IsDirectory(const std::string& path) { return linux_files::IsDirectory(path); }

LocalDateTime LinuxHost::Now() { return LocalClockNow(); }

int64_t LinuxHost::SteadyMilliseconds() {
  auto since_boot = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(since_boot).count();
}

std::optional<std::string> LinuxHost::GetEnv(const std::string& name) { return EnvironmentValue(name); }

std::string LinuxHost::WorkingDirectory() {
  std::unique_ptr<char, decltype(&std::free)> path(getcwd(nullptr, 0), &std::free);
  return path ? std::string(path.get()) : Host::WorkingDirectory();
}

std::optional<std::string> LinuxHost::ReadKey() {
  AttachConsole();
  if (EndSignalled()) return std::nullopt;
  return keyboard_->ReadKey();
}

bool LinuxHost::EndRequested() { return EndSignalled(); }

bool LinuxHost::ShutdownRequested() { return ShutdownSignalled(); }

bool LinuxHost::ConsoleHeldElsewhere() {
  AttachConsole();
  return held_elsewhere_;
}

bool LinuxHost::ConsoleInBackground() {
  AttachConsole();
  return in_background_;
}

bool LinuxHost::KeyboardEnded() {
  AttachConsole();
  return EndSignalled() || keyboard_->Ended();
}

void LinuxHost::AppendOperatorLog(const std::string& log_file, const std::string& line) {
  std::string dated = DatedLogLine(Now(), line);
  log_file_ = log_file;
  int error = log_file.empty() ? 0 : AppendLogLine(log_file, dated);
  if (error != 0) NoteLogFailure(log_file, error);
  ToStandardError(dated);
}

bool LinuxHost::LogGoesToStandardError() {
  std::vector<int> line = kit_.LineDescriptors();
  line.insert(line.end(), settled_line_.begin(), settled_line_.end());
  return StandardErrorTakesLog(line, line_settled_);
}

void LinuxHost::ToStandardError(const std::string& dated) {
  if (LogGoesToStandardError()) {
    error_log_.Write(dated);
  } else if (!line_settled_ && held_lines_.size() < kMostHeldLines) {
    held_lines_.push_back(dated);
  }
}

void LinuxHost::LineSettled() {
  if (line_settled_) return;
  line_settled_ = true;
  settled_line_ = kit_.LineDescriptors();
  std::vector<std::string> held = std::move(held_lines_);
  held_lines_.clear();
  if (LogGoesToStandardError()) {
    for (const std::string& line : held) error_log_.Write(line);
  }
}

// Said once on standard error: at once where the log lines go there too, else, when standard
// error is the console's terminal, once the door has given that back (the drawing would
// cover it); never on the caller's line.
void LinuxHost::NoteLogFailure(const std::string& log_file, int error) {
  if (log_failure_noted_) return;
  log_failure_noted_ = true;
  std::string note = LogFailureNote(log_file, error);
  if (LogGoesToStandardError()) {
    error_log_.Write(note);
  } else if (!line_settled_ && !isatty(STDERR_FILENO)) {
    held_lines_.push_back(note);
  } else {
    log_failure_note_ = note;
  }
}

void LinuxHost::WaitForInput(int timeout_ms) { Wait(timeout_ms); }

// A pause wakes for the caller's bytes as well, which the door then drops: a hang-up may
// wait behind them.
void LinuxHost::WaitForLocalKey(int timeout_ms) { Wait(timeout_ms); }

void LinuxHost::Wait(int timeout_ms) {
  kit_.Flush();
  AttachConsole();
  Draw(true);
  LineWatch line = kit_.Watch();
  if (line.gone || line.ready || keyboard_->KeyWaiting()) return;
  pollfd fds[2] = {{keyboard_->Fd(), POLLIN, 0}, {line.fd, POLLIN | POLLRDHUP, 0}};
  bool watching = fds[0].fd >= 0 || fds[1].fd >= 0;
  for (int limit : {keyboard_->WaitLimitMs(), line.held_ms}) {
    if (limit >= 0 && (timeout_ms < 0 || limit < timeout_ms)) timeout_ms = limit;
  }
  if (!watching && timeout_ms < 0) return;  // nothing could end the wait
  PollWait(fds, timeout_ms);
  if (line.fd >= 0) kit_.WaitEnded((fds[1].revents & (POLLHUP | POLLERR | POLLNVAL | POLLRDHUP)) != 0);
}

}  // namespace vellorim
