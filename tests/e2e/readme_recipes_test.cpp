// The README's recipes for putting the door behind a listener, each run as the README writes
// it, with only the board's directory, user, port and the door's path put in place: the real
// inetd, socat and systemd-socket-activate on a loopback port of the test's own, and a telnet
// caller that reaches the prompt, sees a date and leaves.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/door_process.h"
#include "e2e/telnet_client.h"

namespace vellorim::e2e {
namespace {

const std::string kPrompt = " Enter date in the form MM/DD or press [enter] to quit: ";

bool Installed(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::string RunningUser() {
  const passwd* entry = getpwuid(geteuid());
  return entry ? entry->pw_name : std::to_string(geteuid());
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The README's code line (indented by four blanks or more) that begins with start.
std::string ReadmeLine(const std::string& start) {
  std::istringstream lines(FileText(VELLORIM_SOURCE_DIR "/README.md"));
  for (std::string line; std::getline(lines, line);) {
    size_t text = line.find_first_not_of(' ');
    if (text >= 4 && text != std::string::npos && line.compare(text, start.size(), start) == 0) {
      return line.substr(text);
    }
  }
  return "";
}

struct Recipe {
  const char* what;
  const char* line_start;  // of the README's line
  const char* port_field;  // "2323" as the line writes it, and what the test puts there
  const char* port_as;     // PORT stands for the port
  bool pty;                // the pty recipe wants TELNET=YES
};

class ReadmeRecipe : public ::testing::TestWithParam<Recipe> {};

TEST_P(ReadmeRecipe, ServesATelnetCallerAsWritten) {
  const Recipe& recipe = GetParam();
  std::string command = ReadmeLine(recipe.line_start);
  ASSERT_FALSE(command.empty()) << "no README line starting with " << recipe.line_start;
  std::string program = command.substr(0, command.find(' '));
  bool inetd = program == "2323";
  if (!Installed(inetd ? "/usr/sbin/inetd" : program)) {
    GTEST_SKIP() << (inetd ? "/usr/sbin/inetd" : program) << " is not installed (make deps installs it as root)";
  }

  // The board's directory as steps 2 and 3 leave it, from the samples.
  DoorDirectory board;
  std::string config = FileText(VELLORIM_SOURCE_DIR "/examples/board/MIRALCON.CFG");
  ReplaceAll(config, "/var/log/vellorim/door.log", board.path + "/door.log");
  ReplaceAll(config, "/srv/bbs/vellorim/data/", board.path + "/data/");
  if (recipe.pty) ReplaceAll(config, "\nTELNET=AUTO", "\nTELNET=YES");
  board.Write("MIRALCON.CFG", config);
  board.Write("guest/DOOR.SYS", FileText(VELLORIM_SOURCE_DIR "/examples/board/guest/DOOR.SYS"));
  board.Write("data/MIRAL.JUL", "S07041776 Declaration of Independence\r\n");

  int port = FreePort();
  std::string port_as = recipe.port_as;
  ReplaceAll(port_as, "PORT", std::to_string(port));
  ReplaceAll(command, recipe.port_field, port_as);
  ReplaceAll(command, "/srv/bbs/vellorim", board.path);
  ReplaceAll(command, "/usr/local/bin/vellorim", DoorBinary());
  ReplaceAll(command, "su=bbs", "su=" + RunningUser());
  ReplaceAll(command, " nowait bbs ", " nowait " + RunningUser() + " ");

  Launch launch{board.path, {}, -1, -1, {}};
  if (inetd) {
    board.Write("inetd.conf", command + "\n");
    launch.program = "/usr/sbin/inetd";
    launch.arguments = {"-d", board.path + "/inetd.conf"};  // in the foreground
    launch.stderr_fd = -1;
  } else {
    launch.program = "/bin/sh";
    launch.arguments = {"-c", "exec " + command};
  }
  Door listener(launch);
  ASSERT_TRUE(WaitForListener(port)) << command;
  int fd = ConnectTo(port);
  ASSERT_GE(fd, 0);
  TelnetClient caller(fd);
  ASSERT_TRUE(caller.ReadUntil(kPrompt, milliseconds(5000))) << caller.received;
  EXPECT_TRUE(caller.received.starts_with(telnet::DoorOffers())) << caller.received;
  EXPECT_NE(caller.received.find(" Welcome, Guest, to Vellorim"), std::string::npos) << caller.received;
  size_t mark = caller.received.size();
  caller.Send(std::string("7/4\r\0", 5));
  ASSERT_TRUE(caller.ReadUntil("Declaration of Independence", milliseconds(3000), mark)) << caller.received;
  caller.Send(std::string("\r\0", 2));
  EXPECT_TRUE(caller.ReadUntil(" Returning to main menu.", milliseconds(3000), mark));
  // The door ends after its goodbye pause, and says so in the log.
  const std::string ended = " Vellorim node 1: Call of Guest Caller ended: caller left.\n";
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(8);
  while (FileText(board.path + "/door.log").find(ended) == std::string::npos &&
         std::chrono::steady_clock::now() < limit) {
    std::this_thread::sleep_for(milliseconds(20));
  }
  std::string log = FileText(board.path + "/door.log");
  EXPECT_NE(log.find(ended), std::string::npos) << log;
  EXPECT_EQ(log.find("WCPORTID"), std::string::npos) << log;
  close(fd);
}

INSTANTIATE_TEST_SUITE_P(
    Listeners, ReadmeRecipe,
    ::testing::Values(Recipe{"inetd", "2323 stream tcp nowait", "2323 ", "127.0.0.1:PORT ", false},
                      Recipe{"socat", "socat TCP-LISTEN:2323,reuseaddr,fork EXEC:'env -C /srv/bbs/vellorim WCPORTID=1 WCIRQID=0 /usr",
                             "TCP-LISTEN:2323", "TCP-LISTEN:PORT,bind=127.0.0.1", false},
                      Recipe{"socat_pty", "socat TCP-LISTEN:2323,reuseaddr,fork EXEC:'env -C /srv/bbs/vellorim WCPORTID=1 WCIRQID=0 VELLORIM_COM1",
                             "TCP-LISTEN:2323", "TCP-LISTEN:PORT,bind=127.0.0.1", true},
                      Recipe{"systemd_socket_activate", "systemd-socket-activate -l 2323", "-l 2323", "-l 127.0.0.1:PORT", false}),
    [](const ::testing::TestParamInfo<Recipe>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace vellorim::e2e
