// What /proc shows of a process or a thread, for tests that must know it has got somewhere
// before they act: a door held in a wait, not merely slow to get there.
#pragma once

#include <chrono>
#include <string>

namespace vellorim::testing {

// Waits until the task (/proc/<pid>, or /proc/self/task/<tid> for a thread of this process)
// sits in a poll that waits, not one that only looks and returns at once, and is seen there
// twice in a row; false at the limit or when the task has gone.
bool WaitUntilWaitingInPoll(const std::string& task, std::chrono::milliseconds limit);

}  // namespace vellorim::testing
