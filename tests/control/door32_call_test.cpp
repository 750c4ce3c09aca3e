// Calls described by a DOOR32.SYS: the handle the board passed down becomes the line, the
// port variables are not needed, and comm type 0 is a local call.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/records.h"
#include "platform/serial_kit.h"
#include "support/call_harness.h"

namespace vellorim::testing {
namespace {

std::string Door32Sys(const std::string& comm_type, const std::string& handle, const std::string& emulation) {
  return CrLfLines({comm_type, handle, "38400", "Mystic 1.12", "12", "Anna Smith", "anna", "50", "60", emulation, "3"});
}

class Door32Call : public ::testing::Test {
 protected:
  void SetUp() override {
    call.WriteFile("MIRALCON.CFG", "BBSNAME=Test Board\r\n");
    // A lone carriage return is the caller's whole input: it answers the date prompt, which takes
    // an empty line as the wish to quit.
    call.kit.chunks = {"\r"};
  }
  // The status bar's line item, from column 40.
  std::string LineItem() const { return call.ScreenRow(24).substr(39); }
  CallHarness call;
};

TEST_F(Door32Call, TheHandleOfATelnetOrSerialCallBecomesTheLine) {
  struct Case {
    const char* comm_type;
    const char* line_name;
  };
  for (const Case& c : {Case{"2", "Telnet"}, Case{"1", "Serial"}}) {
    SCOPED_TRACE(c.line_name);
    CallHarness line_call;
    line_call.WriteFile("MIRALCON.CFG", "BBSNAME=Test Board\r\n");
    line_call.WriteFile("DOOR32.SYS", Door32Sys(c.comm_type, "7", "1"));
    line_call.kit.chunks = {"\r"};
    EXPECT_EQ(line_call.Run(), 0);
    // The board set the line up: its speed stays; no port variable is missed.
    ASSERT_FALSE(line_call.kit.calls.empty());
    EXPECT_EQ(line_call.kit.calls.front(), "Open port=1 irq=0 data=0 parity=0 stop=0 speed=0 flow=0 fossil=0 fd=7");
    EXPECT_EQ(line_call.ScreenRow(24).substr(39), std::string(c.line_name) + " at 38400 entered at 12:00:00");
    EXPECT_EQ(line_call.ScreenText().find("Environment variable"), std::string::npos);
    EXPECT_TRUE(line_call.Sent().starts_with(kProbeSent + kColorClear + "\x1b[1;37;40m Welcome, Anna, to Vellorim"));
  }
}

// A telnet handle is telnet, whatever the board negotiated already; TELNET= still decides
// for any line.
TEST_F(Door32Call, ATelnetHandleIsTelnetThatTheBoardNegotiated) {
  struct Case {
    const char* comm_type;
    const char* config;
    TelnetMode telnet;
  };
  const std::vector<Case> cases = {
      {"2", "", TelnetMode::On},
      {"1", "", TelnetMode::Auto},
      {"2", "TELNET=NO\r\n", TelnetMode::Off},
      {"1", "TELNET=YES\r\n", TelnetMode::On},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.comm_type) + " " + c.config);
    CallHarness line_call;
    line_call.WriteFile("MIRALCON.CFG", c.config);
    line_call.WriteFile("DOOR32.SYS", Door32Sys(c.comm_type, "7", "1"));
    line_call.kit.chunks = {"\r"};
    EXPECT_EQ(line_call.Run(), 0);
    ASSERT_TRUE(line_call.kit.settings);
    EXPECT_EQ(line_call.kit.settings->telnet, c.telnet);
    EXPECT_EQ(line_call.kit.settings->handed_over_fd, 7);
  }
}

TEST_F(Door32Call, APortFromTheEnvironmentAndTheFossilStillApply) {
  call.WriteFile("MIRALCON.CFG", "FOSSIL=YES\r\n");
  call.WriteFile("DOOR32.SYS", Door32Sys("2", "5", "0"));
  call.host.environment = {{"WCPORTID", "2"}, {"WCIRQID", "3"}};
  EXPECT_EQ(call.Run(), 0);
  // Calling front() on an empty vector is undefined, so this assertion has to end the test first.
  ASSERT_FALSE(call.kit.calls.empty());
  // The variables supply port 2 and irq 3, FOSSIL=YES gives flow=2 and fossil=1, and the handle
  // from the drop file is still passed along as fd=5.
  EXPECT_EQ(call.kit.calls.front(), "Open port=2 irq=3 data=0 parity=0 stop=0 speed=0 flow=2 fossil=1 fd=5");
  // Call is the global record of the running call; the lower-case call is the harness.
  EXPECT_EQ(Call.StartupFailure, StartupFailureKind::None);
  EXPECT_TRUE(call.Sent().starts_with("\f Welcome, Anna, to Vellorim"));  // emulation 0: no colour
}

TEST_F(Door32Call, CommTypeZeroIsALocalCall) {
  call.WriteFile("DOOR32.SYS", Door32Sys("0", "0", "0"));
  // The answer has to come from the local keyboard here, since a local call leaves the line's
  // chunks unread.
  call.host.keys = {"\r"};
  EXPECT_EQ(call.Run(), 0);
  EXPECT_TRUE(call.kit.calls.empty());
  EXPECT_EQ(call.Sent(), "");
  EXPECT_EQ(LineItem(), "LOCAL MODE entered at 12:00:00");
  // The search covers rows 1 to 22. If the greeting is on none of them, row ends at 23 and the
  // assertion below fails, printing the screen.
  int row = 1;
  while (row < 23 && call.ScreenRow(row).find("Welcome, Anna, to Vellorim") == std::string::npos) ++row;
  ASSERT_LT(row, 23) << call.ScreenText();
  EXPECT_EQ(call.host.screen.At(row, 3).foreground, 7);  // emulation 0: no colour
}

TEST_F(Door32Call, AHandleTheKitCannotOpenIsAPortError) {
  call.WriteFile("DOOR32.SYS", Door32Sys("2", "9", "1"));
  // The 9 in the expected message is this error code, not the handle, which happens to be 9 as
  // well. The port is 1 because no variable names another.
  call.kit.open_error = 9;  // EBADF: no such descriptor
  EXPECT_EQ(call.Run(), 0);
  EXPECT_EQ(Call.StartupFailure, StartupFailureKind::PortError);
  EXPECT_NE(call.ScreenText().find("Error on port 1 at  9"), std::string::npos);
  EXPECT_EQ(call.Sent(), "");
}

}  // namespace
}  // namespace vellorim::testing
