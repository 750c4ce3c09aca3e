// make install as an operator runs it, staged with DESTDIR, then a telnet caller served by the
// installed door from the installed samples, as the socket-activated service starts it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/door_process.h"

namespace vellorim::e2e {
namespace {

void Replace(std::string& text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// The shell command of the service's ExecStart= as systemd runs it: "$$" is "$", "%%" is "%".
std::string ServiceShellCommand(const std::string& unit) {
  size_t start = unit.find("ExecStart=/bin/sh -c '");
  if (start == std::string::npos) return "";
  start = unit.find('\'', start) + 1;
  std::string command = unit.substr(start, unit.find('\'', start) - start);
  for (const char* escaped : {"$$", "%%"}) {
    for (size_t at = command.find(escaped); at != std::string::npos; at = command.find(escaped, at + 1)) {
      command.erase(at, 1);
    }
  }
  return command;
}

TEST(Install, StagesTheDoorTheToolAndTheSamplesAndTheInstalledDoorServesACaller) {
  DoorDirectory stage;
  std::string build = std::filesystem::path(DoorBinary()).parent_path().string();
  // The build taken as done (-o build): the suite never rebuilds the directory it runs from.
  std::string make = "make --no-print-directory -o build -C '" VELLORIM_SOURCE_DIR "' install PREFIX=/usr DESTDIR='" +
                     stage.path + "' BUILD_DIR='" + build + "' >/dev/null";
  ASSERT_EQ(std::system(make.c_str()), 0);
  const std::string prefix = stage.path + "/usr";
  for (const char* program : {"/bin/vellorim", "/bin/vellorim-data"}) {
    struct stat status {};
    ASSERT_EQ(stat((prefix + program).c_str(), &status), 0) << program;
    EXPECT_EQ(status.st_mode & 0777, 0755u) << program;
  }
  const std::string share = prefix + "/share/vellorim";
  for (const char* sample : {"/MIRALCON.CFG", "/guest/DOOR.SYS", "/systemd/vellorim.socket", "/systemd/vellorim@.service"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(share + sample)) << sample;
  }

  // The board's directory from the samples, its log and data where this test can have them.
  DoorDirectory board;
  std::string config = FileText(share + "/MIRALCON.CFG");
  Replace(config, "/var/log/vellorim/door.log", "door.log");
  Replace(config, "/srv/bbs/vellorim/data/", board.path + "/data/");
  board.Write("MIRALCON.CFG", config);
  board.Write("guest/DOOR.SYS", FileText(share + "/guest/DOOR.SYS"));
  board.Write("data/MIRAL.JUL", "S07041776 Declaration of Independence\r\n");

  // The service's own command, for the fifth connection since the socket started, with the
  // staged door in place of the installed one.
  std::string command = ServiceShellCommand(FileText(share + "/systemd/vellorim@.service"));
  Replace(command, "/usr/local/bin/vellorim", prefix + "/bin/vellorim");
  SocketLine line(SocketLine::Family::Tcp);
  Launch launch{.directory = board.path, .env = {{"WCPORTID", "1"}, {"WCIRQID", "0"}}, .stdin_fd = line.door,
                .stdout_fd = line.door};
  launch.program = "/bin/sh";
  launch.arguments = {"-c", command, "vellorim", "4-127.0.0.1:2323-127.0.0.1:40000"};
  Door door(launch);
  ASSERT_TRUE(line.ReadUntil(" Enter date in the form MM/DD or press [enter] to quit: "));
  EXPECT_NE(line.received.find(" Welcome, Guest, to Vellorim"), std::string::npos) << line.received;
  size_t mark = line.received.size();
  line.Send(std::string("7/4\r\0", 5));
  ASSERT_TRUE(line.ReadUntil("Declaration of Independence", milliseconds(3000), mark));
  line.Send(std::string("\r\0", 2));
  EXPECT_EQ(door.ExitWithin(milliseconds(4000)), 0);
  std::string log = FileText(board.path + "/door.log");
  EXPECT_NE(log.find(" Vellorim node 5: Call of Guest Caller started (DOOR.SYS, CP437) from 127.0.0.1:"), std::string::npos)
      << log;
  EXPECT_NE(log.find(" Vellorim node 5: Call of Guest Caller ended: caller left.\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("not found"), std::string::npos) << log;
}

}  // namespace
}  // namespace vellorim::e2e
