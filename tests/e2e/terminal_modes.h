// Checks that a terminal got every mode back that it had before the door.
#pragma once

#include <gtest/gtest.h>
#include <termios.h>

#include <cstring>

namespace vellorim::e2e {

inline void ExpectSameModes(const termios& actual, const termios& expected) {
  EXPECT_EQ(actual.c_iflag, expected.c_iflag);
  EXPECT_EQ(actual.c_oflag, expected.c_oflag);
  EXPECT_EQ(actual.c_lflag, expected.c_lflag);
  EXPECT_EQ(actual.c_cflag, expected.c_cflag);
  EXPECT_EQ(0, std::memcmp(actual.c_cc, expected.c_cc, NCCS));
}

}  // namespace vellorim::e2e
