// The rows of the local screen: the caller's text scrolls in a window above the status
// bar, which keeps the last two rows.
#pragma once

namespace vellorim {

inline constexpr int kTextWindowBottom = 23;
inline constexpr int kTitleRow = 24;
inline constexpr int kCallerRow = 25;

}  // namespace vellorim
