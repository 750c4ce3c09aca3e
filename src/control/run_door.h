#pragma once

#include "control/door_arguments.h"

namespace vellorim {

// Runs one call from start-up to its end and gives the exit code, which is always 0.
// The host and the serial kit must be installed first. The arguments are the command line
// as the board gave it (door_arguments.h); none: the drop file is looked for in the current
// directory.
int RunDoor(const DoorArguments& arguments = {});

}  // namespace vellorim
