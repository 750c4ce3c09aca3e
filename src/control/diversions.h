// The ways a call leaves the step it is in. Each is thrown and unwinds to RunDoor; the
// interrupted step is never resumed. An unexpected failure is a DoorFailure (host_failure.h).
#pragma once

namespace vellorim {

// The serial kit saw the carrier gone while the event was armed.
struct CarrierLostSignal {};

// The local keyboard's input ended during a local call.
struct LocalInputEnded {};

// ReturnToBoard has finished: the process ends with exit code 0.
struct CallEnded {};

}  // namespace vellorim
