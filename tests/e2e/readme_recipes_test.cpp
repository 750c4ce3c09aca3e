// The README's recipes for putting the door behind a listener, each run as the README writes
// it, with only the board's directory, user, port and the door's path put in place: the real
// inetd, socat and systemd-socket-activate on a loopback port of the test's own, and a telnet
// caller that reaches the prompt, sees a date and leaves.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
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

// The board's directory as the installing steps leave it, from the samples: the
// configuration (in the subdirectory given) with the log and the data in the test's
// directory, the guest drop file, and a month file. telnet_yes: the pty recipe's setting.
void WriteSampleBoard(const DoorDirectory& board, const std::string& config_directory, bool telnet_yes) {
  std::string config = FileText(VELLORIM_SOURCE_DIR "/examples/board/MIRALCON.CFG");
  ReplaceAll(config, "/var/log/vellorim/door.log", board.path + "/door.log");
  ReplaceAll(config, "/var/lib/vellorim/data/", board.path + "/data/");
  if (telnet_yes) ReplaceAll(config, "\nTELNET=AUTO", "\nTELNET=YES");
  board.Write(config_directory + "MIRALCON.CFG", config);
  board.Write(config_directory + "guest/DOOR.SYS", FileText(VELLORIM_SOURCE_DIR "/examples/board/guest/DOOR.SYS"));
  board.Write("data/MIRAL.JUL", "S07041776 Declaration of Independence\r\n");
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
  WriteSampleBoard(board, "", recipe.pty);

  int port = FreePort();
  std::string port_as = recipe.port_as;
  ReplaceAll(port_as, "PORT", std::to_string(port));
  ReplaceAll(command, recipe.port_field, port_as);
  ReplaceAll(command, "/var/lib/vellorim", board.path);
  ReplaceAll(command, "/usr/bin/vellorim", DoorBinary());
  ReplaceAll(command, "su=bbs", "su=" + RunningUser());
  ReplaceAll(command, " nowait bbs ", " nowait " + RunningUser() + " ");

  Launch launch{.directory = board.path};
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
    ::testing::Values(
        Recipe{"inetd", "2323 stream tcp nowait", "2323 ", "127.0.0.1:PORT ", false},
        Recipe{"socat", "socat TCP-LISTEN:2323,reuseaddr,fork EXEC:'env -C /var/lib/vellorim WCPORTID=1 WCIRQID=0 /usr",
               "TCP-LISTEN:2323", "TCP-LISTEN:PORT,bind=127.0.0.1", false},
        Recipe{"socat_pty",
               "socat TCP-LISTEN:2323,reuseaddr,fork EXEC:'env -C /var/lib/vellorim WCPORTID=1 WCIRQID=0 VELLORIM_COM1",
               "TCP-LISTEN:2323", "TCP-LISTEN:PORT,bind=127.0.0.1", true},
        Recipe{"systemd_socket_activate", "systemd-socket-activate -l 2323", "-l 2323", "-l 127.0.0.1:PORT", false}),
    [](const ::testing::TestParamInfo<Recipe>& info) { return std::string(info.param.what); });

std::string Readme() { return FileText(VELLORIM_SOURCE_DIR "/README.md"); }

// The README's code lines (indented by seven blanks, inside a numbered step) from the step
// that begins with from_step up to the one that begins with to_step.
std::vector<std::string> StepCommands(const std::string& from_step, const std::string& to_step) {
  std::string readme = Readme();
  size_t from = readme.find("\n" + from_step), to = readme.find("\n" + to_step, from + 1);
  std::istringstream lines(readme.substr(from, to - from));
  std::vector<std::string> commands;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("       ") && line.size() > 7 && line[7] != ' ') commands.push_back(line.substr(7));
  }
  return commands;
}

// The README's sample MIRALCON.CFG is the installed one, line for line.
TEST(Readme, ShowsTheSampleConfigurationAsItStands) {
  std::string sample = FileText(VELLORIM_SOURCE_DIR "/examples/board/MIRALCON.CFG");
  ReplaceAll(sample, "\r\n", "\n");
  std::string block;
  std::istringstream lines(sample);
  for (std::string line; std::getline(lines, line);) block += (line.empty() ? "" : "    " + line) + "\n";
  EXPECT_NE(Readme().find("\n\n" + block + "\n"), std::string::npos) << block;
}

// The installing steps after `make install` as written, the board's directories, the user and
// the installed programs put in place (systemd-sysusers and systemd-tmpfiles make the user and
// directories the test makes itself): the set-up check finds nothing, and the first local call
// with the local drop file is logged by the board's user.
TEST(Readme, TheInstallingStepsGiveABoardThatPassesItsCheckAndTakesALocalCall) {
  if (!std::filesystem::exists("/usr/share/calendar/calendar.history")) GTEST_SKIP() << "calendar is not installed";
  DoorDirectory root;
  std::string build = std::filesystem::path(DoorBinary()).parent_path().string();
  std::string user = RunningUser();
  const passwd* entry = getpwnam(user.c_str());
  const group* primary = entry ? getgrgid(entry->pw_gid) : nullptr;
  ASSERT_NE(primary, nullptr);
  for (const char* made : {"/var/lib/vellorim/data", "/var/log/vellorim"}) {
    std::filesystem::create_directories(root.path + made);
  }
  std::string script = "set -e\nexport PATH='" + build + "':\"$PATH\"\n";
  for (std::string command : StepCommands("1. Install the programs", "5. Have the board")) {
    if (command.starts_with("apt-get ") || command.starts_with("systemd-")) continue;
    if (geteuid() != 0) ReplaceAll(command, "runuser -u bbs -- ", "");
    ReplaceAll(command, "-o bbs -g bbs", "-o " + user + " -g " + primary->gr_name);
    ReplaceAll(command, "-u bbs", "-u " + user);
    ReplaceAll(command, "/usr/local/share/vellorim/", VELLORIM_SOURCE_DIR "/examples/board/");
    ReplaceAll(command, "/var/lib/vellorim", root.path + "/var/lib/vellorim");
    if (command.find(" vellorim local/DOOR.SYS") != std::string::npos) {
      command += " <<'KEYS'\n7/4\r\r\nKEYS";  // the operator's keys
    }
    script += command + "\n";
    // The sample's paths are the board's own, here below the test's root.
    if (command.find("/MIRALCON.CFG ") != std::string::npos) {
      script += "sed -i 's|/var/lib/vellorim|" + root.path + "/var/lib/vellorim|; s|/var/log/vellorim|" + root.path +
                "/var/log/vellorim|' '" + root.path + "/var/lib/vellorim/MIRALCON.CFG'\n";
    }
  }
  ASSERT_NE(script.find("vellorim-data check --door"), std::string::npos) << script;
  ASSERT_NE(script.find("sed -i"), std::string::npos) << script;
  root.Write("steps.sh", script);
  int status = std::system(("sh '" + root.path + "/steps.sh' >'" + root.path + "/steps.out' 2>&1").c_str());
  std::string out = FileText(root.path + "/steps.out");
  EXPECT_EQ(status, 0) << script << out;
  EXPECT_EQ(out.find("fix:"), std::string::npos) << out;
  EXPECT_NE(out.find("/var/lib/vellorim/data/MIRAL.JUL: "), std::string::npos) << out;  // imported, then checked
  std::string log = FileText(root.path + "/var/log/vellorim/door.log");
  EXPECT_NE(log.find(" Vellorim node 1: Call of Local Sysop started (DOOR.SYS, CP437).\n"), std::string::npos) << log;
  EXPECT_NE(log.find(" Vellorim node 1: Call of Local Sysop ended: caller left.\n"), std::string::npos) << log;
  struct stat status_of_log {};
  ASSERT_EQ(stat((root.path + "/var/log/vellorim/door.log").c_str(), &status_of_log), 0);
  EXPECT_EQ(status_of_log.st_uid, entry->pw_uid);
}

// The command a DOOR32.SYS board runs for node 3, from its own directory: the caller's
// socket, passed down, is served with the configuration named by its path.
TEST(Readme, TheDoor32BoardsCommandServesTheSocketPassedDown) {
  std::string command = ReadmeLine("/usr/bin/vellorim --config /var/lib/vellorim/MIRALCON.CFG /bbs/node3 3");
  ASSERT_FALSE(command.empty());
  DoorDirectory board;
  WriteSampleBoard(board, "door/", false);
  SocketLine line(SocketLine::Family::Tcp);
  board.Write("bbs/node3/DOOR32.SYS",
              "2\r\n" + std::to_string(line.door) +
                  "\r\n38400\r\nMystic 1.12\r\n12\r\nAnna Smith\r\nanna\r\n50\r\n60\r\n1\r\n3\r\n");
  board.Write("bbs/node3/DOOR.SYS", FileText(VELLORIM_SOURCE_DIR "/examples/board/guest/DOOR.SYS"));
  ReplaceAll(command, "/var/lib/vellorim", board.path + "/door");
  ReplaceAll(command, "/bbs/node3", board.path + "/bbs/node3");
  ReplaceAll(command, "/usr/bin/vellorim", DoorBinary());
  Launch launch{.directory = board.path + "/bbs"};
  launch.program = "/bin/sh";
  launch.arguments = {"-c", "exec " + command};
  launch.inherited = {line.door};
  Door door(launch);
  ASSERT_TRUE(line.ReadUntil(kPrompt, milliseconds(5000))) << line.received;
  EXPECT_TRUE(line.received.starts_with(telnet::DoorOffers())) << line.received;
  size_t mark = line.received.size();
  line.Send(std::string("7/4\r\0", 5));
  ASSERT_TRUE(line.ReadUntil("Declaration of Independence", milliseconds(3000), mark)) << line.received;
  line.Send(std::string("\r\0", 2));
  EXPECT_EQ(door.ExitWithin(milliseconds(6000)), 0);
  std::string log = FileText(board.path + "/door.log");
  EXPECT_NE(log.find("Drop file " + board.path + "/bbs/node3/DOOR32.SYS taken; passed over: " + board.path +
                     "/bbs/node3/DOOR.SYS\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(" Vellorim node 3: Call of Anna Smith ended: caller left.\n"), std::string::npos) << log;
}

// The bulletin's cron line, run as cron would: its command with cron's own PATH.
TEST(Readme, TheBulletinsCronLineWritesTheBulletin) {
  std::string line = ReadmeLine("5 0 * * * bbs cd /var/lib/vellorim && ");
  ASSERT_FALSE(line.empty());
  std::string command = line.substr(line.find("cd "));
  DoorDirectory board;
  board.Write("door/MIRALCON.CFG", "BBSNAME=My Board\r\nMIRAL=" + board.path + "/door/data/\r\n");
  board.Write("door/data/MIRAL.JAN", "S01011863 Emancipation Proclamation\r\n");
  ReplaceAll(command, "/var/lib/vellorim", board.path + "/door");
  ReplaceAll(command, "/usr/bin/", std::filesystem::path(DoorBinary()).parent_path().string() + "/");
  ReplaceAll(command, "bulletin ", "bulletin --date 01/01 ");
  int status = std::system(("env -i PATH=/usr/bin:/bin sh -c '" + command + "'").c_str());
  EXPECT_EQ(status, 0) << command;
  EXPECT_NE(FileText(board.path + "/door/today.ans").find("Emancipation Proclamation"), std::string::npos);
}

// The SSH recipe: sshd on a loopback port of the test's own, with the README's Match block
// for the running user, and a real ssh client on a terminal as the caller.
TEST(Readme, TheSshRecipeServesACallerOnItsPseudoTerminal) {
  if (geteuid() != 0) GTEST_SKIP() << "sshd needs root";
  if (!Installed("/usr/sbin/sshd") || !Installed("ssh") || !Installed("ssh-keygen")) {
    GTEST_SKIP() << "openssh-server or its client is not installed (make deps installs it as root)";
  }
  std::string force = ReadmeLine("ForceCommand ");
  ASSERT_FALSE(force.empty());
  DoorDirectory board;
  WriteSampleBoard(board, "", false);
  ReplaceAll(force, "/var/lib/vellorim", board.path);
  ReplaceAll(force, "/usr/bin/vellorim", DoorBinary());
  std::string keys = board.path + "/keys";
  std::filesystem::create_directories(keys);
  ASSERT_EQ(
      std::system(("ssh-keygen -q -t ed25519 -N '' -f '" + keys + "/host' && ssh-keygen -q -t ed25519 -N '' -f '" +
                   keys + "/caller' && cp '" + keys + "/caller.pub' '" + keys + "/authorized'")
                      .c_str()),
      0);
  int port = FreePort();
  board.Write("sshd_config", "ListenAddress 127.0.0.1\nPort " + std::to_string(port) + "\nHostKey " + keys +
                                 "/host\nAuthorizedKeysFile " + keys +
                                 "/authorized\nStrictModes no\n"
                                 "PasswordAuthentication no\nKbdInteractiveAuthentication no\nUsePAM no\n"
                                 "PidFile none\nPermitRootLogin prohibit-password\nMatch User " +
                                 RunningUser() + "\n    " + force + "\n");
  std::filesystem::create_directories("/run/sshd");  // sshd's own directory, which its service makes
  Launch server_launch{.directory = board.path};
  server_launch.program = "/usr/sbin/sshd";
  server_launch.arguments = {"-D", "-e", "-f", board.path + "/sshd_config"};
  server_launch.stderr_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  Door server(server_launch);
  close(server_launch.stderr_fd);
  ASSERT_TRUE(WaitForListener(port));
  Pty terminal;
  Launch client_launch{.directory = board.path,
                       .env = {{"TERM", "vt100"}},
                       .stdin_fd = terminal.near.Get(),
                       .stdout_fd = terminal.near.Get()};
  client_launch.program = "/usr/bin/ssh";
  client_launch.arguments = {"-tt",
                             "-q",
                             "-i",
                             keys + "/caller",
                             "-o",
                             "StrictHostKeyChecking=no",
                             "-o",
                             "UserKnownHostsFile=/dev/null",
                             "-o",
                             "BatchMode=yes",
                             "-p",
                             std::to_string(port),
                             RunningUser() + "@127.0.0.1"};
  Door client(client_launch);
  ASSERT_TRUE(terminal.ReadUntil(kPrompt, milliseconds(10000))) << terminal.Received();
  EXPECT_NE(terminal.Received().find(" Welcome, Guest, to Vellorim"), std::string::npos);
  EXPECT_EQ(terminal.Received().find("\xff\xfb"), std::string::npos);  // no telnet on a pty
  size_t mark = terminal.Received().size();
  terminal.Send("7/4\r");
  ASSERT_TRUE(terminal.ReadUntil("Declaration of Independence", milliseconds(3000), mark)) << terminal.Received();
  terminal.Send("\r");
  EXPECT_TRUE(terminal.ReadUntil(" Returning to main menu.", milliseconds(3000), mark));
  EXPECT_EQ(client.ExitWithin(milliseconds(8000)), 0);
  std::string log = FileText(board.path + "/door.log");
  EXPECT_NE(log.find(" Vellorim node 1: Call of Guest Caller ended: caller left.\n"), std::string::npos) << log;
}

}  // namespace
}  // namespace vellorim::e2e
