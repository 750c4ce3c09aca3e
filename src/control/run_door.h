#pragma once

namespace vellorim {

// Runs one call from start-up to its end and gives the exit code, which is always 0.
// The host and the serial kit must be installed first.
int RunDoor();

}  // namespace vellorim
