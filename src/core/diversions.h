// The ways a call leaves the step it is in: one family, each a kind of CallEnding. Each is
// thrown and unwinds to RunDoor, which takes its exit by its kind; the interrupted step is
// never resumed.
#pragma once

#include <stdexcept>
#include <string>

namespace vellorim {

struct CallEnding {};

// The serial kit saw the carrier gone while the event was armed.
struct CarrierLostSignal : CallEnding {};

// The local keyboard's input ended during a local call.
struct LocalInputEnded : CallEnding {};

// A wait for a key ran into a limit of the call: the caller's authorised time ran out, or
// no key came within the idle limit. Only thrown before an exit has started.
struct TimeLimitReached : CallEnding {};
struct IdleLimitReached : CallEnding {};

// ReturnToBoard has finished: the process ends with exit code 0.
struct CallEnded : CallEnding {};

// The end of the call that the operator asked for with a key on the local keyboard.
struct OperatorEndedCall : CallEnding {};

// An unexpected failure with its numeric code and, when a file failed, the file's path; it
// unwinds to RunDoor, which reports the code and logs the file.
class DoorFailure : public CallEnding, public std::runtime_error {
 public:
  explicit DoorFailure(int code, std::string file = "")
      : std::runtime_error("failure " + std::to_string(code)), code_(code), file_(std::move(file)) {}
  int Code() const { return code_; }
  const std::string& File() const { return file_; }

 private:
  int code_;
  std::string file_;
};

// Failure codes the door knows for the host's own errors.
namespace failure_code {
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kSubscriptOutOfRange = 9;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace failure_code

// The failure code for a C library errno value.
int FailureCodeForErrno(int error_number);

}  // namespace vellorim
