#include "linux/line_resolution.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace vellorim {
namespace {

namespace fs = std::filesystem;
using Kind = LineChoice::Kind;

// A /sys/class/tty with two UARTs at non-standard addresses and a device without a port.
class SysClassTty : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("vellorim-tty-" + std::to_string(getpid()));
    Port("ttyS4", "0x2E0\n");
    Port("ttyS5", "0x2A0\n");
    fs::create_directories(root_ / "ttyUSB0");
  }
  void TearDown() override { fs::remove_all(root_); }
  void Port(const std::string& name, const std::string& address) {
    fs::create_directories(root_ / name);
    std::ofstream(root_ / name / "port") << address;
  }
  LineChoice Resolve(int16_t port, bool fossil, std::map<std::string, std::string> env = {}, int handed_over_fd = -1) {
    LineSettings settings;
    settings.fossil = fossil;
    settings.handed_over_fd = handed_over_fd;
    return ResolveLine(
        port, settings,
        [&](const std::string& name) -> std::optional<std::string> {
          auto it = env.find(name);
          if (it == env.end()) return std::nullopt;
          return it->second;
        },
        root_.string());
  }
  fs::path root_;
};

TEST_F(SysClassTty, ChoosesTheLineOfAPort) {
  struct Case {
    int16_t port;
    bool fossil;
    std::map<std::string, std::string> env;
    LineChoice line;
  };
  // Ports 1 to 4 and their usual addresses share one path: 0x2F8 is COM2 and so obeys
  // VELLORIM_COM2. Other addresses are looked up in the tree, as 0x2E0 gives ttyS4. A FOSSIL
  // request on COM1 to COM4 falls back to standard input/output when no variable is set, but at
  // 0x2A0 it takes the device found there.
  const std::vector<Case> cases = {
      {0, false, {}, {Kind::None, ""}},
      {0, true, {{"VELLORIM_COM1", "/dev/pts/3"}}, {Kind::None, ""}},
      {1, false, {}, {Kind::Device, "/dev/ttyS0"}},
      {4, false, {}, {Kind::Device, "/dev/ttyS3"}},
      {2, true, {}, {Kind::Stdio, ""}},
      {1, false, {{"VELLORIM_COM1", "/dev/pts/7"}}, {Kind::Device, "/dev/pts/7"}},
      {1, true, {{"VELLORIM_COM1", "/dev/pts/7"}}, {Kind::Device, "/dev/pts/7"}},
      {3, false, {{"VELLORIM_COM3", "stdio"}}, {Kind::Stdio, ""}},
      {3, false, {{"VELLORIM_COM1", "stdio"}}, {Kind::Device, "/dev/ttyS2"}},
      {2, false, {{"VELLORIM_COM2", ""}}, {Kind::Device, "/dev/ttyS1"}},  // set but empty: as unset
      {0x3F8, false, {}, {Kind::Device, "/dev/ttyS0"}},
      {0x2F8, false, {{"VELLORIM_COM2", "/dev/pts/9"}}, {Kind::Device, "/dev/pts/9"}},
      {0x3E8, true, {}, {Kind::Stdio, ""}},
      {0x2E8, false, {}, {Kind::Device, "/dev/ttyS3"}},
      {0x2E0, false, {}, {Kind::Device, "/dev/ttyS4"}},
      {0x2A0, true, {}, {Kind::Device, "/dev/ttyS5"}},
      {0x2C0, false, {}, {Kind::NoSuchPort, ""}},
      {5, false, {}, {Kind::NoSuchPort, ""}},
      {-1, false, {}, {Kind::NoSuchPort, ""}},  // the word 0xFFFF, an address no port has
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "port " << c.port << (c.fossil ? " FOSSIL" : " UART"));
    EXPECT_EQ(Resolve(c.port, c.fossil, c.env), c.line);
  }
}

TEST_F(SysClassTty, ADescriptorTheBoardHandedOverServesWhateverThePortNames) {
  const std::map<std::string, std::string> env = {{"VELLORIM_COM1", "/dev/pts/7"}};
  for (bool fossil : {false, true}) {
    EXPECT_EQ(Resolve(1, fossil, env, 5), (LineChoice{Kind::Descriptor, "", 5}));
    // No port has address 0x2C0, yet the descriptor wins, and descriptor 0 must not be taken for
    // "none".
    EXPECT_EQ(Resolve(0x2C0, fossil, env, 0), (LineChoice{Kind::Descriptor, "", 0}));
  }
}

TEST_F(SysClassTty, ANegativeWordIsTheHighAddressItStandsFor) {
  Port("ttyS6", "0xFFF8\n");
  // 0xFFF8 does not fit a positive int16_t and arrives as -8. Read as an unsigned word it is 65528
  // again, which matches the file.
  EXPECT_EQ(Resolve(static_cast<int16_t>(0xFFF8), false), (LineChoice{Kind::Device, "/dev/ttyS6"}));
}

}  // namespace
}  // namespace vellorim
