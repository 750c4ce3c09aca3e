// A real telnet client, driven in tmux, reaching the door through socat listening on TCP: on
// a pseudo-terminal (with TELNET=YES), and with the bare socket as the door's standard input
// and output, which is telnet without a word in MIRALCON.CFG.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "e2e/door_process.h"
#include "e2e/tmux_console.h"
#include "support/process_state.h"
#include "support/wait_until.h"

namespace vellorim::e2e {
namespace {

constexpr milliseconds kQuick(3000);
const std::string kPrompt = " Enter date in the form MM/DD or press [enter] to quit:";
const std::string kPause = " [C]ontinue, [S]top, [N]onstop:";

bool Installed(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The door behind socat listening on a loopback port, as exec_options has socat run it.
Launch BehindSocat(const DoorDirectory& dir, int port, const std::string& exec_options) {
  std::string listen = "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr";
  // sh hands the door's path to socat as $0.
  return Launch{.directory = dir.path,
                .env = {{"WCPORTID", "1"}, {"WCIRQID", "4"}, {"VELLORIM_COM1", "stdio"}},
                .prefix = {"sh", "-c", "exec socat " + listen + " EXEC:\"$0\"" + exec_options}};
}

// The script that a tmux window runs: the telnet program calling the port.
std::string TelnetScript(const DoorDirectory& dir, int port) {
  dir.Write("call-door", "exec telnet 127.0.0.1 " + std::to_string(port) + "\n");
  chmod((dir.path + "/call-door").c_str(), 0755);
  return dir.path + "/call-door";
}

int RowWith(const std::vector<std::string>& rows, const std::string& text) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].find(text) != std::string::npos) return static_cast<int>(i);
  }
  return -1;
}

struct ListenerCase {
  const char* what;
  const char* exec_options;  // how socat runs the door
  const char* config;        // a pseudo-terminal needs TELNET=YES; a TCP socket is telnet anyway
};

void PrintTo(const ListenerCase& c, std::ostream* os) { *os << c.what; }

class RealTelnetClient : public ::testing::TestWithParam<ListenerCase> {};

TEST_P(RealTelnetClient, TypesADateAnswersThePauseAndQuits) {
  if (!Installed("socat") || !Installed("telnet")) GTEST_SKIP() << "socat or telnet is not installed";
  DoorDirectory dir;
  dir.Write("MIRALCON.CFG", GetParam().config);
  dir.Write("DOOR.SYS", RemoteDoorSys({{20, ""}, {21, "10"}}));
  std::string month = "S07041776 Declaration of Independence\r\n";
  for (int year = 1901; year <= 1910; ++year) month += "B0704" + std::to_string(year) + " Someone\r\n";
  dir.Write("MIRAL.JUL", month);
  int port = FreePort();
  Door door(BehindSocat(dir, port, GetParam().exec_options));
  ASSERT_TRUE(WaitForListener(port));
  TmuxConsole client(dir.path, {}, TelnetScript(dir, port));

  ASSERT_TRUE(client.WaitFor(kPrompt, kQuick));
  client.Type("Up 7 Left / F2 4 Enter");
  ASSERT_TRUE(client.WaitFor(kPause, kQuick));
  // The cursor keys reach the door (at least ESC [ B and ESC [ 6 ~) and it waits again;
  // whatever they made it send would show within moments.
  // socat runs the door in a child, or with nofork in its own process.
  const pid_t called = testing::OnlyChild(door.Pid()).value_or(door.Pid());
  uint64_t read_before = testing::BytesRead(called);
  client.Type("Down PageDown");
  ASSERT_TRUE(testing::WaitUntil([&] { return testing::BytesRead(called) >= read_before + 7; }, kGetsThere));
  ASSERT_TRUE(testing::WaitUntilWaitingInPoll("/proc/" + std::to_string(called), kGetsThere));
  EXPECT_FALSE(client.WaitFor("In 1908 Someone", milliseconds(300)));
  std::vector<std::string> rows = client.Rows();
  // Echoed once, by the door, without the cursor and function keys; neither the Enter's
  // second byte nor a cursor key answered the paging prompt.
  EXPECT_EQ(rows[RowWith(rows, kPrompt)], kPrompt + " 7/4");
  EXPECT_EQ(RowWith(rows, kPrompt + " 7/4") + 2, RowWith(rows, " Searching files"));
  EXPECT_EQ(rows[RowWith(rows, kPause)], kPause);
  EXPECT_NE(RowWith(rows, "In 1907 Someone"), -1);
  EXPECT_EQ(RowWith(rows, "In 1908 Someone"), -1);

  client.Type("c");
  ASSERT_TRUE(client.WaitFor("In 1910 Someone", kQuick));
  rows = client.Rows();
  EXPECT_EQ(RowWith(rows, kPause), -1);  // erased
  client.Type("Enter");
  EXPECT_EQ(door.ExitWithin(milliseconds(6000)), 0);
  EXPECT_TRUE(client.WaitFor("Returning to main menu.", kQuick));
  EXPECT_TRUE(client.WaitFor("Connection closed by foreign host.", kQuick));
}

INSTANTIATE_TEST_SUITE_P(Listeners, RealTelnetClient,
                         ::testing::Values(ListenerCase{"OnAPseudoTerminal", ",pty,raw,echo=0", "TELNET=YES\r\n"},
                                           ListenerCase{"OnTheBareSocket", ",nofork", ""}),
                         [](const auto& info) { return std::string(info.param.what); });

// A colour call: the door asks the terminal (tmux, UTF-8) through telnet, finds it UTF-8 and
// shows a UTF-8 entry and a code-page 437 one with their accents.
TEST(RealTelnetClientInAUtf8Window, ShowsAccentedEntriesRight) {
  if (!Installed("socat") || !Installed("telnet")) GTEST_SKIP() << "socat or telnet is not installed";
  DoorDirectory dir;
  dir.Write("MIRALCON.CFG", "TELNET=YES\r\nLOGFILE=door.log\r\n");
  dir.Write("DOOR.SYS", RemoteDoorSys());
  dir.Write("MIRAL.JUL",
            "B07041906 Kurt G\xC3\xB6"
            "del\r\nB07041910 Bj\x94rn Borg\r\n");
  int port = FreePort();
  Door door(BehindSocat(dir, port, ",nofork"));
  ASSERT_TRUE(WaitForListener(port));
  TmuxConsole client(dir.path, {}, TelnetScript(dir, port));

  ASSERT_TRUE(client.WaitFor(kPrompt, kQuick));
  client.Type("7/4 Enter");
  ASSERT_TRUE(client.WaitFor("In 1910 ", kQuick));
  std::vector<std::string> rows = client.Rows();
  EXPECT_NE(RowWith(rows,
                    "    In 1906 Kurt G\xC3\xB6"
                    "del"),
            -1)
      << ::testing::PrintToString(rows);
  EXPECT_NE(RowWith(rows, "    In 1910 Bj\xC3\xB6rn Borg"), -1) << ::testing::PrintToString(rows);
  client.Type("Enter");
  EXPECT_EQ(door.ExitWithin(milliseconds(6000)), 0);
  std::ifstream log(dir.path + "/door.log");
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Call of Anna Smith started (DOOR.SYS, UTF-8) from "), std::string::npos) << text;
}

}  // namespace
}  // namespace vellorim::e2e
