// Mistakes in setting up the door, each named to the operator: in the log of a real call, on
// standard error, and on the console of a real terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/door_process.h"
#include "e2e/tmux_console.h"

namespace vellorim::e2e {
namespace {

constexpr milliseconds kWithPauses(6000);

const std::string kLocalDoorSys = DoorSys({{1, "COM0:"}, {10, "Anna Smith"}, {19, "60"}});

// Runs a local call with the keys on a pipe and standard error on another (with standard
// output too when shared); gives what standard error received.
std::string StandardErrorOfCall(Launch launch, const std::string& keys, bool shared_with_output = false) {
  int key_pipe[2], errors[2];
  if (pipe(key_pipe) != 0 || pipe(errors) != 0) return "no pipe";
  if (write(key_pipe[1], keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) return "no keys";
  close(key_pipe[1]);
  launch.stdin_fd = key_pipe[0];
  launch.stderr_fd = errors[1];
  if (shared_with_output) launch.stdout_fd = errors[1];
  Door door(launch);
  close(key_pipe[0]);
  close(errors[1]);
  EXPECT_EQ(door.ExitWithin(kWithPauses), 0);
  std::string text = ReadToEnd(errors[0]);
  close(errors[0]);
  return text;
}

struct Mistake {
  const char* what;
  std::string config;                                      // after LOGFILE=door.log
  std::vector<std::pair<std::string, std::string>> files;  // besides MIRALCON.CFG
  std::vector<std::string> directories;
  std::string keys;  // the local keyboard, a pipe
  std::string log;   // undated
};

TEST(SetupMistakes, EachIsNamedInTheLog) {
  const std::string started =
      "Vellorim: Environment variable WCPORTID is missing - SEE DOC\n"
      "Vellorim: Environment variable WCIRQID is missing - SEE DOC\n"
      "Vellorim: Call of Anna Smith started (DOOR.SYS, CP437).\n";
  const std::vector<Mistake> cases = {
      {"a data directory that is not there",
       "MIRAL=/nonexistent/vellorim/data/\r\n",
       {{"DOOR.SYS", kLocalDoorSys}},
       {},
       "\r",
       started + "Vellorim: Data directory not found: /nonexistent/vellorim/data/\n"
                 "Vellorim: Call of Anna Smith ended: caller left.\n"},
      {"a directory where the month file should be",
       "",
       {{"DOOR.SYS", kLocalDoorSys}},
       {"MIRAL.JUL"},
       "7/4\r\r",
       started + "Vellorim: Error type: 75  has occurred.\nVellorim: Error 75 on the file DIR/MIRAL.JUL\n"
                 "Vellorim: Call of Anna Smith ended: error 75.\n"},
      {"a caller without a name",
       "",
       {{"DOOR.SYS", DoorSys({{1, "COM0:"}})}},
       {},
       "\r",
       "Vellorim: Environment variable WCPORTID is missing - SEE DOC\n"
       "Vellorim: Environment variable WCIRQID is missing - SEE DOC\nVellorim: Call started (DOOR.SYS, CP437).\n"
       "Vellorim: Call ended: caller left.\n"},
      {"a DOOR32.SYS handle that is not open",
       "",
       {{"DOOR32.SYS", "2\r\n250\r\n38400\r\nBoard\r\n12\r\nAnna Smith\r\nanna\r\n50\r\n60\r\n0\r\n3\r\n"}},
       {},
       "",
       "Vellorim node 3: Vellorim serial kit for Linux 1.0, no line open: descriptor 250: Bad file descriptor\n"
       "Vellorim node 3: The board did not pass descriptor 250 (the handle in line 2 of DOOR32.SYS): the board must "
       "start the door with the caller's line open on that descriptor\n"
       "Vellorim node 3: Call of Anna Smith started (DOOR32.SYS, CP437).\nVellorim node 3: Error on port 1 at  9\n"
       "Vellorim node 3: Call of Anna Smith ended: start-up failure.\n"},
  };
  for (const Mistake& c : cases) {
    SCOPED_TRACE(c.what);
    DoorDirectory dir;
    dir.Write("MIRALCON.CFG", "LOGFILE=door.log\r\n" + c.config);
    for (const auto& [name, bytes] : c.files) dir.Write(name, bytes);
    for (const std::string& name : c.directories) std::filesystem::create_directories(dir.path + "/" + name);
    int keys[2];
    ASSERT_EQ(pipe(keys), 0);
    ASSERT_EQ(write(keys[1], c.keys.data(), c.keys.size()), static_cast<ssize_t>(c.keys.size()));
    close(keys[1]);
    Door door(Launch{.directory = dir.path, .stdin_fd = keys[0]});
    close(keys[0]);
    EXPECT_EQ(door.ExitWithin(kWithPauses), 0);
    std::string log = c.log;
    for (size_t at = log.find("DIR/"); at != std::string::npos; at = log.find("DIR/")) log.replace(at, 3, dir.path);
    EXPECT_EQ(Undated(FileText(dir.path + "/door.log")), log);
  }
}

// A log that cannot be opened is said once on standard error, with the path and the reason,
// besides the log lines that go there anyway; the call goes on.
TEST(SetupMistakes, ALogFileThatCannotBeOpenedIsSaidOnceOnStandardError) {
  DoorDirectory dir;
  dir.Write("MIRALCON.CFG", "LOGFILE=/nonexistent/dir/door.log\r\n");
  dir.Write("DOOR.SYS", kLocalDoorSys);
  std::string text = StandardErrorOfCall(Launch{.directory = dir.path}, "\r");
  const std::string note =
      "vellorim: cannot open the operator log /nonexistent/dir/door.log: No such file or "
      "directory (its directory /nonexistent/dir is missing; the door runs as " +
      RunningUser() + ")\n";
  ASSERT_NE(text.find(note), std::string::npos) << text;
  EXPECT_EQ(text.find(note), text.rfind(note)) << text;
  EXPECT_EQ(Undated(text.substr(text.find(note) + note.size())),
            "Vellorim: Environment variable WCPORTID is missing - SEE DOC\n"
            "Vellorim: Environment variable WCIRQID is missing - SEE DOC\n"
            "Vellorim: Call of Anna Smith started (DOOR.SYS, CP437).\n"
            "Vellorim: Call of Anna Smith ended: caller left.\n");
}

// With standard error on the console's terminal the note waits until the door has given the
// terminal back, so that the drawing does not cover it, and shows on the row below the bar.
TEST(SetupMistakes, ALogFileThatCannotBeOpenedIsSaidOnTheConsoleAfterTheCall) {
  DoorDirectory dir;
  dir.Write("MIRALCON.CFG", "LOGFILE=/no/door.log\r\n");
  dir.Write("DOOR.SYS", kLocalDoorSys);
  TmuxConsole console(dir.path, {}, DoorBinary());
  ASSERT_TRUE(console.WaitFor("Enter date in the form MM/DD"));
  console.Type("Enter");
  ASSERT_EQ(console.ExitCode(milliseconds(2000)), 0);
  std::vector<std::string> rows = console.Rows();
  auto note = std::find_if(rows.begin(), rows.end(), [](const std::string& row) {
    return row.starts_with("vellorim: cannot open the operator log /no/door.log: No such file or directory (");
  });
  ASSERT_NE(note, rows.end()) << ::testing::PrintToString(rows);
  EXPECT_TRUE(std::prev(note)->starts_with("    Anna Smith authorized until")) << *std::prev(note);
}

// The first local test call run as root made the log; the board's user cannot write it. The
// note says who owns it, its mode, and who the door runs as, which is the whole fix. The
// pipe of standard error is root's, so the door, as nobody, cannot open it anew and writes
// through the descriptor it inherited.
TEST(SetupMistakes, ALogFileOfAnotherUserIsNamedWithItsOwnerModeAndTheDoorsUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to run the door as nobody";
  const passwd* nobody = getpwnam("nobody");
  if (!nobody) GTEST_SKIP() << "no user nobody";
  DoorDirectory dir;
  dir.Write("MIRALCON.CFG", "LOGFILE=door.log\r\n");
  dir.Write("DOOR.SYS", kLocalDoorSys);
  dir.Write("door.log", "");
  chmod(dir.path.c_str(), 0755);
  for (const char* name : {"MIRALCON.CFG", "DOOR.SYS"}) chmod((dir.path + "/" + name).c_str(), 0644);
  chmod((dir.path + "/door.log").c_str(), 0640);
  // A copy of the door that nobody can reach, whatever directory the build is in.
  std::filesystem::copy_file(DoorBinary(), dir.path + "/vellorim");
  Launch launch{.directory = dir.path, .program = dir.path + "/vellorim"};
  launch.prefix = {"setpriv", "--reuid=" + std::to_string(nobody->pw_uid), "--regid=" + std::to_string(nobody->pw_gid),
                   "--clear-groups"};
  std::string text = StandardErrorOfCall(launch, "\r");
  EXPECT_TRUE(
      text.starts_with("vellorim: cannot open the operator log door.log: Permission denied (the file is "
                       "root:root 0640; the door runs as nobody)\n"))
      << text;
  EXPECT_NE(text.find("] Vellorim: Call of Anna Smith ended: caller left.\n"), std::string::npos) << text;
}

// `vellorim 2>&1 | less`: standard error and standard output one pipe. Once the call has
// turned out local, that pipe is nobody's line, and every log line reaches it in order.
TEST(SetupMistakes, LogLinesReachStandardErrorSharedWithStandardOutput) {
  DoorDirectory dir;
  dir.Write("MIRALCON.CFG", "LOGFILE=door.log\r\n");
  dir.Write("DOOR.SYS", kLocalDoorSys);
  std::string text = StandardErrorOfCall(Launch{.directory = dir.path}, "\r", true);
  EXPECT_EQ(text, FileText(dir.path + "/door.log"));  // the same lines, dates and process id
  EXPECT_NE(text.find("Vellorim: Call of Anna Smith started (DOOR.SYS, CP437).\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Vellorim: Call of Anna Smith ended: caller left.\n"), std::string::npos) << text;
}

// A start-up that ends before the status bar is drawn leaves its messages where they were
// written, and the cursor on the row below them: the terminal does not scroll them away.
TEST(SetupMistakes, AStartUpFailureBeforeTheStatusBarLeavesTheScreenUnscrolled) {
  DoorDirectory dir;  // no MIRALCON.CFG
  TmuxConsole console(dir.path, {}, DoorBinary());
  ASSERT_EQ(console.ExitCode(milliseconds(3000)), 0);
  std::vector<std::string> rows = console.Rows();
  ASSERT_GE(rows.size(), 7u);
  EXPECT_EQ(rows[2], " Unable to locate configuration file.") << ::testing::PrintToString(rows);
  EXPECT_EQ(rows[5], " Returning to main menu.") << ::testing::PrintToString(rows);
  EXPECT_EQ(console.Format("#{cursor_y}"), "6");
}

}  // namespace
}  // namespace vellorim::e2e
