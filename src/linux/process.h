// Facts about the process that the host and the serial lines both need: its descriptors, its
// environment and the local time.
#pragma once

#include <optional>
#include <string>

#include "core/local_date_time.h"

namespace vellorim {

bool IsOpenDescriptor(int fd);
// Whether fd may be a terminal, told from what it is without asking the device (a request a
// device does not know fails): a file, pipe or socket never is, nor a memory device such as
// /dev/null.
bool MayBeTerminal(int fd);
// Whether fd is a terminal; the device is asked only when it may be one.
bool IsTerminal(int fd);
// Opens /dev/null on each of descriptors 0 to 2 that is closed, so that no pipe or file the
// process opens later takes the place of standard input, output or error (a closed standard
// input thus reads as ended: no keys).
void OpenClosedStandardDescriptors();
// Descriptor fd (0 to 2) was closed when the process started, and is /dev/null now.
bool StandardDescriptorWasClosed(int fd);
// Both descriptors stand for the same open file (the same inode of the same device).
bool SameOpenFile(int a, int b);
std::optional<std::string> EnvironmentValue(const std::string& name);
// The system clock in local time.
LocalDateTime LocalClockNow();

}  // namespace vellorim
