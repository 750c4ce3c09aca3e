// The door as boards of today install it: a DOOR32.SYS with the line's descriptor passed
// down, the drop file's path as the argument, the operator log, the command line, and the
// serial line left connected.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/door_process.h"
#include "e2e/telnet_client.h"

namespace vellorim::e2e {
namespace {

const std::string kPrompt = " Enter date in the form MM/DD or press [enter] to quit: ";
constexpr milliseconds kQuick(1000);
constexpr milliseconds kWithGoodbyePause(4000);

std::string Door32Sys(int comm_type, int handle) {
  return std::to_string(comm_type) + "\r\n" + std::to_string(handle) +
         "\r\n38400\r\nMystic 1.12\r\n12\r\nAnna Smith\r\nanna\r\n50\r\n60\r\n0\r\n3\r\n";
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class BoardInstall : public ::testing::Test {
 protected:
  void SetUp() override { dir_.Write("MIRALCON.CFG", "BBSNAME=Test Board\r\nLOGFILE=door.log\r\n"); }
  std::string LogText() const { return FileText(dir_.path + "/door.log"); }
  // The door started as a board that hands it the caller's line as an inherited descriptor.
  Launch PassedDown(int line_fd) const {
    Launch launch;
    launch.directory = dir_.path;
    launch.inherited = {line_fd};
    return launch;
  }
  DoorDirectory dir_;
};

TEST_F(BoardInstall, ADoor32SysCallOnASocketDescriptorPassedDown) {
  SocketLine line;
  dir_.Write("door32.sys", Door32Sys(2, line.door));
  Door door(PassedDown(line.door));
  ASSERT_TRUE(line.ReadUntil(kPrompt));
  EXPECT_TRUE(line.received.starts_with(telnet::DoorOffers() + "\f Welcome, Anna, to Vellorim\r\n"));
  EXPECT_TRUE(Contains(line.received, " on descriptor " + std::to_string(line.door) + "\r\n"));
  size_t mark = line.received.size();
  line.Send("\r");
  EXPECT_EQ(door.ExitWithin(kWithGoodbyePause), 0);
  EXPECT_TRUE(line.ReadUntil(" Returning to main menu.\r\n", kQuick, mark));
  std::string log = LogText();
  EXPECT_TRUE(Contains(log, " Vellorim node 3: Call of Anna Smith started (DOOR32.SYS, CP437).\n")) << log;
  EXPECT_TRUE(Contains(log, " Vellorim node 3: Call of Anna Smith ended: caller left.\n")) << log;
  EXPECT_FALSE(Contains(log, "WCPORTID")) << log;
  struct stat status {};
  ASSERT_EQ(stat((dir_.path + "/door.log").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0007, 0u);  // never readable by everyone
}

std::string WindowSize(int columns, int rows) {
  using namespace telnet;
  std::string size{static_cast<char>(columns >> 8), static_cast<char>(columns), static_cast<char>(rows >> 8),
                   static_cast<char>(rows)};
  return Command(kWill, kNaws) + Command(kSb, kNaws) + size + Command(kSe);
}

std::string Births(int from, int to) {
  std::string lines;
  for (int year = from; year <= to; ++year) lines += "    In " + std::to_string(year) + " Someone\r\n";
  return lines;
}

// DOOR32.SYS gives no page length: the telnet client's window does (its rows less two, so
// that no line of a page scrolls away before the prompt below it), and a window that changes
// size during the call changes the page.
TEST_F(BoardInstall, ADoor32SysTelnetCallPagesByTheCallersWindow) {
  SocketLine line(SocketLine::Family::Tcp);
  dir_.Write("door32.sys", Door32Sys(2, line.door));
  std::string month;
  for (int year = 1901; year <= 1930; ++year) month += "B0704" + std::to_string(year) + " Someone\r\n";
  dir_.Write("MIRAL.JUL", month);
  Door door(PassedDown(line.door));
  ASSERT_TRUE(line.ReadUntil(kPrompt));
  size_t mark = line.received.size();
  line.Send(WindowSize(80, 12) + "7/4\r");
  const std::string pause = " [C]ontinue, [S]top, [N]onstop: ";
  ASSERT_TRUE(line.ReadUntil(pause, kQuick, mark));
  // The clear and the heading take four of the eleven lines of the page.
  EXPECT_EQ(line.received.substr(mark),
            "7/4\r\n\r\n Searching files ... one moment ... \r\n\r\n"
            "\f\r\n Displaying entries for July 4th.\r\n\r\n"
            " Celebrities born on that date ...\r\n" +
                Births(1901, 1907) + pause);
  mark = line.received.size();
  line.Send(WindowSize(100, 6) + "c");
  ASSERT_TRUE(line.ReadUntil(pause, kQuick, mark));
  std::string erased;
  for (int i = 0; i < 33; ++i) erased += "\b \b";
  EXPECT_EQ(line.received.substr(mark), "C" + erased + Births(1908, 1912) + pause);
  close(line.caller);
  line.caller = -1;
  EXPECT_EQ(door.ExitWithin(kQuick), 0);
}

TEST_F(BoardInstall, ADoor32SysCallOnASerialDescriptorPassedDownGetsItsModesBack) {
  Pty line;
  termios found = line.NearModes();
  dir_.Write("DOOR32.SYS", Door32Sys(1, line.near.Get()));
  Door door(PassedDown(line.near.Get()));
  ASSERT_TRUE(line.ReadUntil(kPrompt));
  EXPECT_EQ(line.NearModes().c_lflag & (ECHO | ICANON), 0u);  // served raw meanwhile
  line.Send("\r");
  EXPECT_EQ(door.ExitWithin(kWithGoodbyePause), 0);
  termios after = line.NearModes();
  EXPECT_EQ(after.c_lflag, found.c_lflag);
  EXPECT_EQ(after.c_iflag, found.c_iflag);
  EXPECT_EQ(after.c_oflag, found.c_oflag);
  EXPECT_EQ(after.c_cflag, found.c_cflag);
  EXPECT_TRUE(Contains(LogText(), "Call of Anna Smith ended: caller left.\n"));
}

TEST_F(BoardInstall, AHandleThatIsNoOpenDescriptorEndsTheCallWithAPortError) {
  dir_.Write("DOOR32.SYS", Door32Sys(2, 250));
  Door door(Launch{.directory = dir_.path});
  EXPECT_EQ(door.ExitWithin(kQuick), 0);
  EXPECT_TRUE(Contains(LogText(), "Vellorim node 3: Error on port 1 at  9\n")) << LogText();
}

// A serial line the door opens by name keeps DTR up when the door closes it: HUPCL is
// cleared, every other mode goes back as it was found.
TEST_F(BoardInstall, ClosingALineOpenedByNameNeverDropsDtr) {
  dir_.Write("DOOR.SYS", DoorSys({{1, "COM1:"}, {5, "19200"}, {10, "Anna Smith"}}));
  Pty line;
  termios found = line.NearModes();
  found.c_cflag |= HUPCL;
  tcsetattr(line.near.Get(), TCSANOW, &found);
  Door door(Launch{.directory = dir_.path, .env = {{"WCPORTID", "1"}, {"WCIRQID", "4"}, {"VELLORIM_COM1", line.name}}});
  ASSERT_TRUE(line.ReadUntil(kPrompt));
  line.Send("\r");
  EXPECT_EQ(door.ExitWithin(kWithGoodbyePause), 0);
  termios after = line.NearModes();
  EXPECT_EQ(after.c_cflag, found.c_cflag & ~HUPCL);
  EXPECT_EQ(after.c_lflag, found.c_lflag);
  EXPECT_EQ(after.c_iflag, found.c_iflag);
  EXPECT_EQ(after.c_oflag, found.c_oflag);
}

TEST_F(BoardInstall, TheArgumentNamesTheDropFileAndTheLogGoesToStandardError) {
  std::filesystem::create_directories(dir_.path + "/node3");
  dir_.Write("node3/door.sys", DoorSys({{1, "COM0:"}, {4, "3"}, {10, "Anna Smith"}}));
  int keys[2], errors[2];
  ASSERT_EQ(pipe(keys), 0);
  ASSERT_EQ(pipe(errors), 0);
  ASSERT_EQ(write(keys[1], "\r", 1), 1);
  close(keys[1]);
  Launch launch{.directory = dir_.path, .stdin_fd = keys[0]};
  launch.arguments = {"node3/door.sys"};
  launch.stderr_fd = errors[1];
  Door door(launch);
  close(keys[0]);
  close(errors[1]);
  EXPECT_EQ(door.ExitWithin(kQuick), 0);
  std::string stderr_text = ReadToEnd(errors[0]);
  close(errors[0]);
  EXPECT_TRUE(Contains(stderr_text, " Vellorim node 3: Call of Anna Smith started (DOOR.SYS, CP437).\n"))
      << stderr_text;
  EXPECT_TRUE(Contains(stderr_text, " Vellorim node 3: Environment variable WCPORTID is missing - SEE DOC\n"));
  EXPECT_TRUE(Contains(stderr_text, " Vellorim node 3: Call of Anna Smith ended: caller left.\n"));
  EXPECT_EQ(stderr_text, LogText());
}

// A board that gives the door its socket as standard input, output and error: the log, and
// the note that the log file cannot be opened, never reach the caller, not even before the
// line is opened.
TEST_F(BoardInstall, TheLogNeverGoesToTheCallersLine) {
  dir_.Write("MIRALCON.CFG", "FOSSIL=YES\r\nLOGFILE=/nonexistent/dir/door.log\r\n");
  dir_.Write("DOOR.SYS", DoorSys({{1, "COM1:"}, {10, "Anna Smith"}}));
  SocketLine line;
  Launch launch{.directory = dir_.path, .env = {{"WCPORTID", "1"}}, .stdin_fd = line.door, .stdout_fd = line.door};
  launch.stderr_fd = line.door;
  Door door(launch);
  ASSERT_TRUE(line.ReadUntil(kPrompt));
  line.Send("\r");
  EXPECT_EQ(door.ExitWithin(kWithGoodbyePause), 0);
  line.ReadUntil("never sent", milliseconds(200));
  EXPECT_FALSE(Contains(line.received, "Call of Anna Smith")) << line.received;
  EXPECT_FALSE(Contains(line.received, "WCIRQID")) << line.received;
  EXPECT_FALSE(Contains(line.received, "operator log")) << line.received;
}

TEST_F(BoardInstall, ALogThatCannotBeWrittenNeverStopsACall) {
  dir_.Write("MIRALCON.CFG", "LOGFILE=/nonexistent/dir/door.log\r\n");
  SocketLine line;
  dir_.Write("DOOR32.SYS", Door32Sys(2, line.door));
  Door door(PassedDown(line.door));
  ASSERT_TRUE(line.ReadUntil(kPrompt));
  line.Send("\r");
  EXPECT_EQ(door.ExitWithin(kWithGoodbyePause), 0);
}

// Boards that write every drop file put a DOOR.SYS beside the DOOR32.SYS in the node's
// directory; only the DOOR32.SYS hands over the caller's socket, so the door takes it and
// says which file it passed over.
TEST_F(BoardInstall, ANodeDirectoryWithEveryDropFileServesTheSocketCaller) {
  SocketLine line;
  std::filesystem::create_directories(dir_.path + "/node3");
  dir_.Write("node3/DOOR.SYS", DoorSys({{1, "COM1:"}, {4, "3"}, {10, "Anna Smith"}}));
  dir_.Write("node3/DOOR32.SYS", Door32Sys(2, line.door));
  Launch launch = PassedDown(line.door);
  launch.arguments = {"node3"};
  Door door(launch);
  ASSERT_TRUE(line.ReadUntil(kPrompt));
  line.Send("\r");
  EXPECT_EQ(door.ExitWithin(kWithGoodbyePause), 0);
  std::string log = LogText();
  EXPECT_TRUE(Contains(log, " Vellorim: Drop file node3/DOOR32.SYS taken; passed over: node3/DOOR.SYS\n")) << log;
  EXPECT_TRUE(Contains(log, " Vellorim node 3: Call of Anna Smith started (DOOR32.SYS, CP437).\n")) << log;
}

// A board that starts the door in a directory of its own names the configuration by its
// path, or in VELLORIM_CONFIG; the entry files without MIRAL= and a relative LOGFILE= are
// then the configuration's directory's.
TEST_F(BoardInstall, TheConfigurationIsNamedFromAnotherDirectory) {
  dir_.Write("door/MIRALCON.CFG", "BBSNAME=Test Board\r\nLOGFILE=door.log\r\n");
  dir_.Write("door/MIRAL.JUL", "S07040000 Someone did something\r\n");
  dir_.Write("node/DOOR.SYS", DoorSys({{1, "COM0:"}, {4, "3"}, {10, "Anna Smith"}}));
  std::filesystem::remove(dir_.path + "/MIRALCON.CFG");
  for (bool by_environment : {false, true}) {
    SCOPED_TRACE(by_environment ? "VELLORIM_CONFIG" : "--config");
    std::filesystem::remove(dir_.path + "/door/door.log");
    int keys[2], screen[2];
    ASSERT_EQ(pipe(keys), 0);
    ASSERT_EQ(pipe(screen), 0);
    ASSERT_EQ(write(keys[1], "7/4\r\r", 5), 5);
    close(keys[1]);
    Launch launch{.directory = dir_.path + "/node", .stdin_fd = keys[0], .stdout_fd = screen[1]};
    std::string config = dir_.path + "/door/MIRALCON.CFG";
    if (by_environment) {
      launch.env = {{"VELLORIM_CONFIG", config}};
    } else {
      launch.arguments = {"--config", config};
    }
    Door door(launch);
    close(keys[0]);
    close(screen[1]);
    EXPECT_EQ(door.ExitWithin(kWithGoodbyePause), 0);
    ReadToEnd(screen[0]);
    close(screen[0]);
    std::string log = FileText(dir_.path + "/door/door.log");
    EXPECT_TRUE(Contains(log, " Vellorim node 3: Call of Anna Smith ended: caller left.\n")) << log;
    EXPECT_FALSE(Contains(log, "Argument not used")) << log;
  }
}

}  // namespace
}  // namespace vellorim::e2e
