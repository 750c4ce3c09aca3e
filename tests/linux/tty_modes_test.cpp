#include "linux/tty_modes.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "support/pseudo_terminal.h"

namespace vellorim {
namespace {

// A process that changes a terminal's modes and ends without putting them back: the exit
// handler must restore them, reading its record after everything else has been destroyed.
// Under the sanitizers a record destroyed before the handler runs ends the process with a
// report, hence a failure exit code.
TEST(TtyModesBackstop, PutsBackAtExitTheModesTheOwnerLeftChanged) {
  testing::PseudoTerminal pty;
  ASSERT_TRUE(pty.near.Valid());
  const int near = pty.near.Get();
  termios found{};
  ASSERT_EQ(tcgetattr(near, &found), 0);
  ASSERT_NE(found.c_lflag & ICANON, 0u);

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::optional<termios> saved = SaveTtyModes(near);
    termios raw = RawInputModes(saved.value_or(found));
    if (!saved || tcsetattr(near, TCSANOW, &raw) != 0) _exit(3);
    std::exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  termios after{};
  ASSERT_EQ(tcgetattr(near, &after), 0);
  EXPECT_EQ(after.c_lflag, found.c_lflag);
  EXPECT_EQ(after.c_iflag, found.c_iflag);
  EXPECT_EQ(after.c_cc[VMIN], found.c_cc[VMIN]);
}

}  // namespace
}  // namespace vellorim
