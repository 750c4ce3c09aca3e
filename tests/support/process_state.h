// What /proc shows of a process or a thread, for tests that must know it has got somewhere
// before they act: a door held in a wait, not merely slow to get there.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace vellorim::testing {

// Waits until the task (/proc/<pid>, or /proc/self/task/<tid> for a thread of this process)
// sits in a poll that waits, not one that only looks and returns at once, and is seen there
// twice in a row; false at the limit or when the task has gone.
bool WaitUntilWaitingInPoll(const std::string& task, std::chrono::milliseconds limit);

// The one child of a process, such as the door that socat started for a connection; nothing
// while it has none.
std::optional<pid_t> OnlyChild(pid_t parent);

// The bytes a process has read so far from any descriptor; 0 when it has gone.
uint64_t BytesRead(pid_t pid);

}  // namespace vellorim::testing
