#include "linux/serial_kit.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>

#include "core/escape_sequence.h"
#include "linux/line_descriptor.h"
#include "linux/line_modes.h"
#include "linux/line_resolution.h"
#include "linux/line_speed.h"
#include "linux/poll_wait.h"
#include "linux/process.h"
#include "linux/signals.h"
#include "linux/tty_modes.h"

namespace vellorim {
namespace {

constexpr char kKitName[] = "Vellorim serial kit for Linux 1.0";
constexpr size_t kOutputBufferSize = 4096;
constexpr auto kCloseDrainLimit = std::chrono::seconds(1);
// How long a send may trust the last look at the line: a display streams out without a
// system call per text, and a loss is still seen within this time.
constexpr auto kLineLookInterval = std::chrono::milliseconds(10);
constexpr short kHangUpEvents = POLLHUP | POLLERR | POLLNVAL | POLLRDHUP;

bool HungUp(const pollfd& line) { return (line.revents & kHangUpEvents) != 0; }

// Why a line cannot serve, for the operator.
std::string Refusal(const std::string& line_name, int error) {
  if (line_name.empty()) return "";
  if (error == ENOTTY || error == ENOTCONN) return line_name + " is neither a terminal nor a connected stream socket";
  return line_name + ": " + std::strerror(error);
}

// 0, or the system's error number when the tty refused its modes (they are put back then).
int SetUpTtyLine(int fd, const LineSettings& settings, bool modem_lines) {
  std::optional<termios> found = SaveTtyModes(fd);
  if (!found) return 0;
  if (!SetTtyModes(fd, LineModes(*found, settings, modem_lines))) {
    int error = errno;
    RestoreTtyModes(fd);
    return error;
  }
  if (NeedsArbitrarySpeed(settings)) SetArbitrarySpeed(fd, settings.speed);
  return 0;
}

}  // namespace

int LinuxSerialKit::Open(int16_t port, int16_t& irq, const LineSettings& settings) {
  Close();
  line_name_.clear();
  LineChoice line = ResolveLine(port, settings, EnvironmentValue);
  int error = 0;
  switch (line.kind) {
    case LineChoice::Kind::None: return 0;
    case LineChoice::Kind::NoSuchPort: error = ENODEV; break;
    case LineChoice::Kind::Stdio:
      // A standard descriptor that was closed is no line, though /dev/null now fills its place.
      for (int fd : {STDIN_FILENO, STDOUT_FILENO}) {
        if (!IsOpenDescriptor(fd) || StandardDescriptorWasClosed(fd)) error = EBADF;
      }
      in_ = STDIN_FILENO;
      out_ = STDOUT_FILENO;
      line_name_ = "standard input/output";
      break;
    case LineChoice::Kind::Descriptor:
      error = IsOpenDescriptor(line.fd) ? LineDescriptorError(line.fd) : EBADF;
      in_ = out_ = line.fd;
      line_name_ = "descriptor " + std::to_string(line.fd);
      break;
    case LineChoice::Kind::Device:
      device_.Reset(open(line.device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
      error = device_.Valid() ? LineDescriptorError(device_.Get()) : errno;
      in_ = out_ = device_.Get();
      line_name_ = line.device;
      break;
  }
  if (error == 0) error = SetUpLine(settings);
  refusal_.clear();
  if (error != 0) {
    refusal_ = Refusal(line_name_, error);
    device_.Reset();
    in_ = out_ = -1;
    return settings.fossil ? 0 : error;  // a FOSSIL that cannot serve the port simply does not answer
  }
  in_flags_ = SetNonBlocking(in_);
  out_flags_ = out_ != in_ ? SetNonBlocking(out_) : -1;
  KeepTcpLineAlive(in_);
  held_output_limit_ = std::chrono::seconds(settings.held_output_limit_s);
  held_since_.reset();
  open_ = true;
  lost_ = drained_ = hung_up_tty_ = false;
  StartTelnet(settings.telnet);
  if (settings.fossil) irq = kFossilReady;
  return 0;
}

// Sets up the tty ends of the line; 0, or the system's error number, with every end as it was.
int LinuxSerialKit::SetUpLine(const LineSettings& settings) {
  int modem_bits = 0;
  modem_lines_ = MayBeTerminal(in_) && !IsPseudoTerminalSlave(in_) && ioctl(in_, TIOCMGET, &modem_bits) == 0;
  tty_ = IsTerminal(out_);
  int error = SetUpTtyLine(in_, settings, modem_lines_);
  if (error == 0 && out_ != in_ && !SameOpenFile(in_, out_)) {
    error = SetUpTtyLine(out_, settings, modem_lines_);
    if (error != 0) RestoreTtyModes(in_);
  }
  if (error != 0) modem_lines_ = tty_ = false;
  return error;
}

// Telnet hook: whether the line speaks telnet. A TCP socket does; a pipe, a Unix socket or
// a descriptor of any other kind may carry a telnet client's bytes or plain ones, so the
// caller's first telnet command decides; a tty carries plain bytes.
void LinuxSerialKit::StartTelnet(TelnetMode telnet) {
  if (telnet == TelnetMode::On || (telnet == TelnetMode::Auto && IsTcpSocket(in_))) {
    BecomeTelnet();
    Flush();
  } else if (telnet == TelnetMode::Auto && !tty_ && !IsTerminal(in_)) {
    telnet_on_command_ = true;
  }
}

void LinuxSerialKit::BecomeTelnet() {
  telnet_on_command_ = false;
  telnet_ = std::make_unique<TelnetLine>(output_);
  telnet_->StartNegotiation();
}

// Received bytes become keys; on a telnet line through the protocol. On a line that may
// still turn telnet, the bytes before the caller's first telnet command are plain keys, and
// the command and all after it go through the protocol.
void LinuxSerialKit::TakeReceived(std::string_view bytes) {
  if (telnet_) {
    telnet_->Receive(bytes, received_);  // telnet hook: commands are consumed and answered
    return;
  }
  if (!telnet_on_command_) {
    received_.append(bytes);
    return;
  }
  std::string piece = held_back_ + std::string(bytes);
  held_back_.clear();
  bool held = false;
  size_t start = TelnetCommandStart(piece, &held);
  if (start == std::string::npos) {
    if (held) {
      held_back_ = piece.substr(piece.size() - 1);
      held_back_since_ = std::chrono::steady_clock::now();
    }
    received_.append(piece, 0, piece.size() - held_back_.size());
    return;
  }
  received_.append(piece, 0, start);
  BecomeTelnet();
  telnet_->Receive(std::string_view(piece).substr(start), received_);
}

void LinuxSerialKit::Close() {
  if (!open_) return;
  Flush();
  DrainLine();
  // A tty that has been hung up (a pseudo-terminal whose master is closed) fails every
  // request: its modes went with it.
  if (tty_ && !hung_up_tty_) {
    pollfd line{in_, 0, 0};
    hung_up_tty_ = poll(&line, 1, 0) > 0 && (line.revents & POLLHUP) != 0;
  }
  for (int fd : {in_, out_}) hung_up_tty_ ? ForgetTtyModes(fd) : RestoreTtyModes(fd);
  if (out_ != in_) RestoreFileFlags(out_, out_flags_);
  RestoreFileFlags(in_, in_flags_);
  if (device_.Valid() && !hung_up_tty_) KeepModemLinesOnClose(in_);
  device_.Reset();
  open_ = lost_ = modem_lines_ = tty_ = drained_ = hung_up_tty_ = false;
  in_ = out_ = -1;
  received_.clear();
  read_pos_ = 0;
  output_.clear();
  telnet_.reset();
  telnet_on_command_ = false;
  held_back_.clear();
}

// Lets a tty send what it still holds before its modes (and perhaps its speed) change back.
// Only a tty: on a socket or pipe the queue counts bytes the peer has not read yet.
void LinuxSerialKit::DrainLine() {
  auto deadline = std::chrono::steady_clock::now() + kCloseDrainLimit;
  int queued = 0;
  while (tty_ && CarrierDetected() && ioctl(out_, TIOCOUTQ, &queued) == 0 && queued > 0 &&
         std::chrono::steady_clock::now() < deadline) {
    pollfd line{in_, POLLRDHUP, 0};
    PollWait({&line, 1}, 10);
    if (HungUp(line)) lost_ = true;  // what is queued goes nowhere now
  }
}

std::vector<int> LinuxSerialKit::LineDescriptors() const {
  if (!open_) return {};
  return {in_, out_};
}

LineWatch LinuxSerialKit::Watch() {
  if (!open_) return {};
  return {in_, InputWaiting(), lost_, HeldBackMsLeft()};
}

// The line is looked at every few milliseconds, not at every call: a key costs the wait, the
// read and the echo, and a hang-up behind a flood of keys still ends the call at once.
bool LinuxSerialKit::CarrierDetected() { return CarrierThere(LookIsOld()); }

bool LinuxSerialKit::LookIsOld() const { return std::chrono::steady_clock::now() - last_look_ >= kLineLookInterval; }

bool LinuxSerialKit::CarrierThere(bool look_at_line) {
  if (open_ && !lost_ && (EndSignalled() || (look_at_line && LineGone()))) lost_ = true;
  return open_ && !lost_;
}

// The one rule for "the caller is gone", short of an ending signal and of what reads and
// writes find out by themselves (end of input, a failed write): DCD low on a line with
// modem lines, or the line hung up, closed at the far end or failing.
bool LinuxSerialKit::LineGone() {
  last_look_ = std::chrono::steady_clock::now();
  int modem_bits = 0;
  if (modem_lines_ && (ioctl(in_, TIOCMGET, &modem_bits) != 0 || (modem_bits & TIOCM_CAR) == 0)) return true;
  pollfd line[2] = {{in_, POLLRDHUP, 0}, {out_ != in_ ? out_ : -1, 0, 0}};
  return poll(line, 2, 0) > 0 && (HungUp(line[0]) || HungUp(line[1]));
}

// Takes what the line has received so far, without waiting: the line is non-blocking, so a
// read tells at once what came and whether the caller is gone (end of input, an error). Not
// again while the last read found the line drained and nothing has woken a wait since.
void LinuxSerialKit::Receive() {
  if (drained_ && !LookIsOld()) return;
  char buffer[65536];
  ssize_t n = read(in_, buffer, sizeof buffer);
  if (n > 0) {
    if (read_pos_ == received_.size()) {
      received_.clear();
      read_pos_ = 0;
    }
    TakeReceived(std::string_view(buffer, static_cast<size_t>(n)));
  } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
    lost_ = true;  // end of input or a dead line: the caller is gone
    hung_up_tty_ = n < 0 && errno == EIO;
    return;
  }
  // On a tty with modem lines only DCD tells that the caller is there.
  if (!modem_lines_) last_look_ = std::chrono::steady_clock::now();
  drained_ = n < static_cast<ssize_t>(sizeof buffer);
}

// A wait that saw no hang-up is a look at the line; one that saw it has the next look at the
// line made at once, after the bytes that came before the hang-up have been read.
void LinuxSerialKit::WaitEnded(bool hung_up) {
  drained_ = false;
  if (hung_up) {
    last_look_ = {};
  } else if (open_ && !modem_lines_) {
    last_look_ = std::chrono::steady_clock::now();
  }
}

bool LinuxSerialKit::DataReady() {
  if (!open_ || lost_) return false;
  if (!InputWaiting()) Receive();
  if (!InputWaiting()) ReleaseQuietHeldBack();
  return InputWaiting();
}

// A held-back IAC that nothing followed for a key's quiet time is the caller's key 0xFF (ÿ),
// not the start of a command: a caller must not wait for a byte that never comes.
void LinuxSerialKit::ReleaseQuietHeldBack() {
  if (held_back_.empty() || HeldBackMsLeft() > 0) return;
  if (read_pos_ == received_.size()) {
    received_.clear();
    read_pos_ = 0;
  }
  received_ += held_back_;
  held_back_.clear();
}

int LinuxSerialKit::HeldBackMsLeft() const {
  if (held_back_.empty()) return -1;
  auto held = std::chrono::steady_clock::now() - held_back_since_;
  auto left = std::chrono::milliseconds(kKeyQuietMs) - std::chrono::ceil<std::chrono::milliseconds>(held);
  return static_cast<int>(std::max<int64_t>(0, left.count()));
}

uint8_t LinuxSerialKit::ReadByte() {
  if (!InputWaiting()) return 0;
  return static_cast<uint8_t>(received_[read_pos_++]);
}

void LinuxSerialKit::FlushInput() {
  received_.clear();
  read_pos_ = 0;
  held_back_.clear();
  if (!open_ || lost_) return;
  tcflush(in_, TCIFLUSH);
  drained_ = false;
  // A socket or pipe has no input queue to flush: drop what has arrived by now.
  for (int round = 0; round < 16 && !lost_; ++round) {
    Receive();
    if (!InputWaiting()) break;
    received_.clear();
    read_pos_ = 0;
  }
}

bool LinuxSerialKit::WriteByte(uint8_t byte) {
  char text = static_cast<char>(byte);
  return SendText(std::string_view(&text, 1));
}

bool LinuxSerialKit::SendText(std::string_view text) {
  // At the line itself only when the last look is not recent.
  if (!CarrierThere(LookIsOld())) return false;
  if (telnet_) {
    telnet_->Send(text);  // telnet hook: 0xFF doubled
  } else {
    output_.append(text);
  }
  if (output_.size() >= kOutputBufferSize) Flush();
  return !lost_;
}

void LinuxSerialKit::Flush() {
  while (open_ && !lost_ && !output_.empty()) {
    if (EndSignalled()) {
      lost_ = true;
      break;
    }
    ssize_t n = write(out_, output_.data(), output_.size());
    if (n > 0) {
      output_.erase(0, static_cast<size_t>(n));
      held_since_.reset();
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      if (!held_since_) held_since_ = std::chrono::steady_clock::now();
      WaitUntilWritable();
    } else {
      lost_ = true;  // EPIPE, EIO, ECONNRESET: the other side is gone
      hung_up_tty_ = errno == EIO;
    }
  }
  if (lost_) output_.clear();
}

// Blocks while flow control or a full line holds the output back; a hang-up, an ending
// signal or the output held back past its limit ends the wait, the caller taken as gone.
void LinuxSerialKit::WaitUntilWritable() {
  pollfd line[2] = {{out_, POLLOUT | POLLRDHUP, 0}, {in_ != out_ ? in_ : -1, POLLRDHUP, 0}};
  int timeout_ms = -1;
  if (held_output_limit_.count() > 0) {
    auto left = *held_since_ + held_output_limit_ - std::chrono::steady_clock::now();
    timeout_ms = static_cast<int>(std::max<int64_t>(0, std::chrono::ceil<std::chrono::milliseconds>(left).count()));
  }
  PollWait(line, timeout_ms);
  bool held_too_long =
      held_output_limit_.count() > 0 && std::chrono::steady_clock::now() - *held_since_ >= held_output_limit_;
  if (HungUp(line[0]) || HungUp(line[1]) || held_too_long) lost_ = true;
}

std::string LinuxSerialKit::PeerAddress() { return open_ ? TcpPeerAddress(in_) : ""; }

std::string LinuxSerialKit::IdentText() {
  if (!open_ && !refusal_.empty()) return std::string(kKitName) + ", no line open: " + refusal_;
  if (!open_) return std::string(kKitName) + ", no line open";
  return std::string(kKitName) + " on " + line_name_;
}

}  // namespace vellorim
