// Waiting for a state a test can see, with a bound, in place of a fixed pause that hopes the
// program under test has got there.
#pragma once

#include <chrono>
#include <thread>

namespace vellorim::testing {

// Looks at the state every few milliseconds until check() holds; false once the limit has
// passed without it.
template <typename Check>
bool WaitUntil(Check check, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!check()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace vellorim::testing
