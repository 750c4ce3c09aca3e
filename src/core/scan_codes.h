// The PC keyboard's scan codes of the keys the door knows beyond ordinary characters. Such
// a key arrives as a zero byte and its scan code.
#pragma once

#include <cstdint>

namespace vellorim::scan_code {

inline constexpr uint8_t kAltH = 35;
inline constexpr uint8_t kF1 = 59;
inline constexpr uint8_t kF2 = 60;
inline constexpr uint8_t kF3 = 61;
inline constexpr uint8_t kF4 = 62;
inline constexpr uint8_t kF5 = 63;
inline constexpr uint8_t kF6 = 64;
inline constexpr uint8_t kF7 = 65;
inline constexpr uint8_t kF8 = 66;
inline constexpr uint8_t kF9 = 67;
inline constexpr uint8_t kF10 = 68;
inline constexpr uint8_t kHome = 71;
inline constexpr uint8_t kUp = 72;
inline constexpr uint8_t kPageUp = 73;
inline constexpr uint8_t kLeft = 75;
inline constexpr uint8_t kRight = 77;
inline constexpr uint8_t kEnd = 79;
inline constexpr uint8_t kDown = 80;
inline constexpr uint8_t kPageDown = 81;
inline constexpr uint8_t kInsert = 82;
inline constexpr uint8_t kDelete = 83;

}  // namespace vellorim::scan_code
