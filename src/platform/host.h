// The door's one seam to its host: files, clock, environment, local screen and keyboard.
// RunDoor reaches the machine only through the installed Host, so tests install a fake.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/local_date_time.h"
#include "platform/pc_screen.h"

namespace vellorim {

// A file opened for reading. Read returns 0 at its end and throws DoorFailure on an error.
class InputFile {
 public:
  virtual ~InputFile() = default;
  virtual size_t Read(char* buffer, size_t size) = 0;
};

class Host {
 public:
  virtual ~Host() = default;

  // Names in a directory (native path; relative to the door's current directory).
  // A directory that does not exist has no names; other errors throw DoorFailure.
  virtual std::vector<std::string> ListDirectory(const std::string& directory) = 0;
  // Opens a regular file read-only, without waiting; throws DoorFailure with the code of the
  // failure, 75 (path/file access error) for anything but a regular file: a directory, a
  // FIFO, a device or a socket might never deliver or never end.
  virtual std::unique_ptr<InputFile> OpenFile(const std::string& path) = 0;
  // Whether a path (native, as ListDirectory takes it) names a directory.
  virtual bool IsDirectory(const std::string& path) = 0;

  virtual LocalDateTime Now() = 0;
  // Milliseconds on a clock that only moves forward, whatever is done to the time of day:
  // for how long something has lasted.
  virtual int64_t SteadyMilliseconds() = 0;
  virtual std::optional<std::string> GetEnv(const std::string& name) = 0;
  // The working directory's path, for messages that say where a file was looked for.
  virtual std::string WorkingDirectory() { return "the working directory"; }

  virtual PcScreen& Screen() = 0;

  // A key of the local keyboard without waiting: one byte, or a zero byte and a scan code.
  virtual std::optional<std::string> ReadKey() = 0;
  // The local keyboard's input has ended (end of file, terminal gone).
  virtual bool KeyboardEnded() = 0;
  // The operator's terminal is another door's console, so this call runs without one. Asked
  // once the line is open or the call has turned out local.
  virtual bool ConsoleHeldElsewhere() = 0;
  // The operator's terminal has another process group in its foreground (the door was
  // started in the background), so this call runs without a console. Asked as the above.
  virtual bool ConsoleInBackground() = 0;

  // Blocks until a local key or a byte from the caller may be waiting, or timeout_ms
  // milliseconds have passed (-1: no limit). Pending output is flushed and the local
  // screen drawn first.
  virtual void WaitForInput(int timeout_ms) = 0;
  // The same for a pause, which only a local key or the caller leaving cuts short: bytes from
  // the caller end the wait too, so that the pause can drop them, but not the pause.
  virtual void WaitForLocalKey(int timeout_ms) = 0;
  // The board or the system has asked the door to end (an ending signal).
  virtual bool EndRequested() = 0;
  // That ending signal asked for a shutdown (SIGTERM: the board or the system stopping),
  // rather than telling of a line that hung up.
  virtual bool ShutdownRequested() { return false; }

  // Appends one line (without its line end), dated by the host's clock, to the operator log:
  // to the file log_file names (none when empty), and wherever else the host shows the
  // operator such lines. A log that cannot be written is skipped; it never ends the call.
  virtual void AppendOperatorLog(const std::string& log_file, const std::string& line) = 0;
  // The caller's line is open, or the call has turned out to have none: from here on the
  // host knows which descriptors are the caller's and may show the log lines it held back.
  virtual void LineSettled() {}
};

// The host in use; InstallHost must run before RunDoor.
void InstallHost(Host& host);
Host& TheHost();

}  // namespace vellorim
