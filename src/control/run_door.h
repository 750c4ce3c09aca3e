#pragma once

#include <string>

namespace vellorim {

// Runs one call from start-up to its end and gives the exit code, which is always 0.
// The host and the serial kit must be installed first. drop_file_argument is the drop
// file's path as the board gave it (see door_arguments.h); empty: the first of
// DOOR.SYS, CALLINFO.BBS and DOOR32.SYS in the current directory.
int RunDoor(const std::string& drop_file_argument = "");

}  // namespace vellorim
