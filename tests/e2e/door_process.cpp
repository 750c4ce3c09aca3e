#include "e2e/door_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include "support/process_state.h"
#include "support/wait_until.h"

namespace vellorim::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative limit as a wait without end.
int MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Appends what fd delivers within the limit; false when it ended or failed.
bool ReadSome(int fd, std::string& into, int limit_ms) {
  pollfd input{fd, POLLIN, 0};
  // A wait that ran out counts as success with nothing appended; the callers watch the deadline
  // themselves.
  if (poll(&input, 1, limit_ms) <= 0) return true;
  char buffer[4096];
  ssize_t n = read(fd, buffer, sizeof buffer);
  if (n <= 0) return false;
  into.append(buffer, static_cast<size_t>(n));
  return true;
}

}  // namespace

// The door is built beside the test binary (and the benchmarks); an absolute path, so the
// door can be started from any directory, however the tests were started.
std::string DoorBinary() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "vellorim").string();
}

DoorDirectory::DoorDirectory() {
  // mkdtemp replaces the XXXXXX in place, so it needs a writable string of its own.
  std::string pattern = (std::filesystem::temp_directory_path() / "vellorim-e2e-XXXXXX").string();
  path = mkdtemp(pattern.data());
}

DoorDirectory::~DoorDirectory() { std::filesystem::remove_all(path); }

// Creates the directories in the name, so "nodes/door.sys" works, and replaces an earlier file of
// that name; a test can override what its fixture wrote.
void DoorDirectory::Write(const std::string& name, std::string_view bytes) const {
  std::filesystem::path file = std::filesystem::path(path) / name;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// Lines are numbered from 1, and those not given stay empty: {1, "COM0:"} and {4, "2"} make
// "COM0:", two empty lines, "2" and 48 more empty lines. Numbers outside 1 to 52 are ignored.
std::string DoorSys(const std::map<int, std::string>& lines) {
  std::string file;
  for (int number = 1; number <= 52; ++number) {
    auto it = lines.find(number);
    file += (it == lines.end() ? "" : it->second) + "\r\n";
  }
  return file;
}

std::string RemoteDoorSys(const std::map<int, std::string>& changes) {
  std::map<int, std::string> lines = {{1, "COM1:"}, {2, "19200"}, {3, "8"},   {5, "19200"}, {10, "Anna Smith"},
                                      {15, "50"},   {19, "60"},   {20, "GR"}, {21, "0"}};
  for (const auto& [number, text] : changes) lines[number] = text;
  return DoorSys(lines);
}

Pty::~Pty() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  if (reader_.joinable()) reader_.join();
}

void Pty::Send(std::string_view bytes) const {
  size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t n = write(far.Get(), bytes.data() + sent, bytes.size() - sent);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

void Pty::ReadFor(milliseconds limit) {
  std::string chunk;
  ReadSome(far.Get(), chunk, static_cast<int>(limit.count()));
  std::lock_guard lock(mutex_);
  received_ += chunk;
}

bool Pty::ReadUntil(std::string_view text, milliseconds limit, size_t from) {
  auto deadline = Clock::now() + limit;
  for (;;) {
    if (Received().find(text, from) != std::string::npos) return true;
    if (Clock::now() >= deadline) return false;
    // With a reader thread running, only that thread takes bytes from the line; this loop just
    // looks again every 10 ms.
    if (reader_.joinable()) {
      std::this_thread::sleep_for(milliseconds(10));
    } else {
      ReadFor(milliseconds(MillisecondsLeft(deadline)));
    }
  }
}

void Pty::KeepReading() {
  reader_ = std::thread([this] {
    for (;;) {
      {
        std::lock_guard lock(mutex_);
        if (stop_) return;
      }
      // The short limit lets the thread notice stop_ soon, even when the line is silent.
      ReadFor(milliseconds(20));
    }
  });
}

std::string Pty::Received() {
  std::lock_guard lock(mutex_);
  return received_;
}

void Pty::HangUp() { far.Reset(); }

termios Pty::NearModes() const {
  termios modes{};
  tcgetattr(near.Get(), &modes);
  return modes;
}

bool ReadUntil(int fd, std::string& received, std::string_view text, milliseconds limit, size_t from) {
  auto deadline = Clock::now() + limit;
  while (received.find(text, from) == std::string::npos) {
    if (Clock::now() >= deadline || !ReadSome(fd, received, MillisecondsLeft(deadline))) {
      return received.find(text, from) != std::string::npos;
    }
  }
  return true;
}

namespace {

// A TCP connection to an ephemeral loopback port: {accepted end, connecting end}.
std::pair<int, int> TcpPair() {
  // Binding without a port lets the kernel pick one, which getsockname then reports. The connect
  // completes against the listener's backlog, so one thread can connect first and accept
  // afterwards.
  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(listener, reinterpret_cast<sockaddr*>(&address), length);
  listen(listener, 1);
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  int connecting = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  connect(connecting, reinterpret_cast<sockaddr*>(&address), length);
  int accepted = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  close(listener);
  return {accepted, connecting};
}

}  // namespace

SocketLine::SocketLine(Family family) {
  if (family == Family::Tcp) {
    std::tie(door, caller) = TcpPair();
    return;
  }
  int ends[2];
  socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends);
  door = ends[0];
  caller = ends[1];
}

SocketLine::~SocketLine() {
  close(door);
  // A test that hangs up by closing this end sets it to -1.
  if (caller >= 0) close(caller);
}

// MSG_NOSIGNAL: a door that has already gone must not end the test program with SIGPIPE.
void SocketLine::Send(std::string_view bytes) const { send(caller, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

bool SocketLine::ReadUntil(std::string_view text, milliseconds limit, size_t from) {
  return e2e::ReadUntil(caller, received, text, limit, from);
}

Launch OnDoor32Handle(const DoorDirectory& directory, int handle) {
  directory.Write("DOOR32.SYS", "2\r\n" + std::to_string(handle) +
                                    "\r\n38400\r\nMystic 1.12\r\n12\r\nAnna Smith\r\nanna\r\n50\r\n60\r\n1\r\n3\r\n");
  return Launch{.directory = directory.path, .arguments = {"DOOR32.SYS"}, .inherited = {handle}};
}

Launch WithConsole(Launch launch, const Pty& console) {
  launch.stdin_fd = launch.stdout_fd = console.near.Get();
  launch.env.emplace_back("TERM", "xterm");
  return launch;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

std::string RunningUser() {
  const passwd* entry = getpwuid(geteuid());
  return entry ? entry->pw_name : std::to_string(geteuid());
}

std::string Undated(const std::string& log) {
  constexpr size_t kDateWidth = 20;  // "2024-07-01 12:00:00 "
  std::istringstream lines(log);
  std::string line, undated;
  while (std::getline(lines, line)) {
    line.erase(0, std::min(kDateWidth, line.size()));
    // "[4711] ", the door's process id
    if (line.starts_with("[") && line.find("] ") != std::string::npos) line.erase(0, line.find("] ") + 2);
    undated += line + "\n";
  }
  return undated;
}

int FreePort() {
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(probe, reinterpret_cast<sockaddr*>(&address), length);
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  // The probe never listened or connected, so closing it frees the number for the program that is
  // to listen there.
  close(probe);
  return ntohs(address.sin_port);
}

namespace {

// Whether some socket listens on the port (state 0A in the kernel's table).
bool Listening(int port) {
  std::ifstream table("/proc/net/tcp");
  std::string line;
  char local[16];
  // The table writes ports as four upper-case hex digits after the address: 8080 is looked for as
  // ":1F90 ".
  std::snprintf(local, sizeof local, ":%04X ", port);
  while (std::getline(table, line)) {
    if (line.find(local) != std::string::npos && line.find(" 0A ") != std::string::npos) return true;
  }
  return false;
}

}  // namespace

bool WaitForListener(int port) {
  return testing::WaitUntil([port] { return Listening(port); }, kGetsThere);
}

int ConnectTo(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
  close(fd);
  return -1;
}

// Seen twice in a row: a pseudo-terminal passes bytes on to the other side's queue a moment
// after the write.
bool TakenWithin(int sender, int receiver, milliseconds limit) {
  bool seen_before = false;
  return testing::WaitUntil(
      [&] {
        int unsent = 0, unread = 0;
        bool seen = ioctl(sender, TIOCOUTQ, &unsent) == 0 && ioctl(receiver, FIONREAD, &unread) == 0 && unsent == 0 &&
                    unread == 0;
        return std::exchange(seen_before, seen) && seen;
      },
      limit);
}

// Returns only when every copy of the write end is closed, so the test must close its own copy
// first.
std::string ReadToEnd(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  return text;
}

namespace {

// The door's environment: this process's, without the port variables, with the launch's.
std::vector<std::string> DoorEnvironment(const Launch& launch) {
  const std::vector<std::string> port_variables = {"VELLORIM_COM1", "VELLORIM_COM2", "VELLORIM_COM3", "VELLORIM_COM4",
                                                   "WCPORTID",      "WCIRQID",       "COMBASE"};
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string setting = *entry;
    std::string name = setting.substr(0, setting.find('='));
    bool replaced =
        std::any_of(launch.env.begin(), launch.env.end(), [&](const auto& env) { return env.first == name; });
    if (!replaced && std::find(port_variables.begin(), port_variables.end(), name) == port_variables.end()) {
      environment.push_back(setting);
    }
  }
  for (const auto& [name, value] : launch.env) environment.push_back(name + "=" + value);
  return environment;
}

// The pointers lead into the given strings, which must stay unchanged until exec; the null ends
// the list as exec requires.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

// Everything the child needs is made before the fork: a test's other threads (a terminal's
// reader) may hold the allocator's lock at that moment, and the child would wait on it for ever.
Door::Door(const Launch& launch) {
  // A prefix comes first and is then the program that exec starts, with the door as its argument:
  // faketime -f TIME vellorim.
  std::vector<std::string> argv = launch.prefix;
  argv.push_back(launch.program.empty() ? DoorBinary() : launch.program);
  argv.insert(argv.end(), launch.arguments.begin(), launch.arguments.end());
  std::vector<std::string> environment = DoorEnvironment(launch);
  std::vector<char*> args = Pointers(argv), envp = Pointers(environment);
  // The child inherits the blocked signal from this thread and keeps it blocked across exec.
  sigset_t held, previous;
  sigemptyset(&held);
  if (launch.signal_at_start != 0) sigaddset(&held, launch.signal_at_start);
  pthread_sigmask(SIG_BLOCK, &held, &previous);
  pid_ = fork();
  // Blocked since before the fork, the signal stays pending through exec and arrives once the door
  // unblocks it, however early it was sent.
  if (pid_ > 0 && launch.signal_at_start != 0) kill(pid_, launch.signal_at_start);
  if (pid_ != 0) {
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return;
  }
  // A new session has no controlling terminal, and its process group bears the child's number,
  // which the destructor relies on.
  setsid();
  int null = open("/dev/null", O_RDWR);
  // dup2 leaves the copy open across exec, although the original descriptor may be marked to close
  // there.
  dup2(launch.stdin_fd >= 0 ? launch.stdin_fd : null, STDIN_FILENO);
  dup2(launch.stdout_fd >= 0 ? launch.stdout_fd : null, STDOUT_FILENO);
  if (launch.stderr_fd >= 0) dup2(launch.stderr_fd, STDERR_FILENO);
  for (int fd : launch.inherited) fcntl(fd, F_SETFD, 0);
  if (chdir(launch.directory.c_str()) != 0) _exit(126);
  execvpe(args[0], args.data(), envp.data());
  // _exit skips the test program's exit handlers and buffered output, which the child shares after
  // the fork.
  _exit(127);
}

// The whole process group goes, so that a door run by a wrapper such as faketime goes too.
// The process first: until it has made its session it is not yet the group's leader. It is
// reaped only then, so that its number, and with it the group's, cannot have been reused.
Door::~Door() {
  // After a failed fork pid_ is -1, and kill would take that as every process it may signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  kill(-pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

std::optional<int> Door::ExitWithin(milliseconds limit) {
  // A pidfd becomes readable when the process ends, so poll can wait for the end with a limit.
  int ended = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  pollfd exit_event{ended, POLLIN, 0};
  poll(&exit_event, 1, static_cast<int>(limit.count()));
  close(ended);
  siginfo_t ending{};
  // WNOWAIT leaves the process unreaped, so this can be asked again and the destructor still owns
  // the number. With WNOHANG a running process leaves si_pid at 0, which gives nullopt.
  if (waitid(P_PID, static_cast<id_t>(pid_), &ending, WEXITED | WNOHANG | WNOWAIT) != 0 || ending.si_pid != pid_) {
    return std::nullopt;
  }
  // A door ended by a signal gives -1, which no exit status can be.
  return ending.si_code == CLD_EXITED ? ending.si_status : -1;
}

bool Door::WaitingWithin(milliseconds limit) const {
  return testing::WaitUntilWaitingInPoll("/proc/" + std::to_string(pid_), limit);
}

void Door::Signal(int signal_number) const { kill(pid_, signal_number); }

}  // namespace vellorim::e2e
