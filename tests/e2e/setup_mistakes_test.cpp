// Mistakes in setting up the door, each named to the operator: in the log of a real call, on
// standard error, and on the console of a real terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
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

struct Mistake {
  const char* what;
  std::string config;                         // after LOGFILE=door.log
  std::vector<std::pair<std::string, std::string>> files;  // besides MIRALCON.CFG
  std::vector<std::string> directories;
  std::string keys;  // the local keyboard, a pipe
  std::string log;   // undated
};

TEST(SetupMistakes, EachIsNamedInTheLog) {
  const std::string started = "Vellorim: Environment variable WCPORTID is missing - SEE DOC\n"
                              "Vellorim: Environment variable WCIRQID is missing - SEE DOC\n"
                              "Vellorim: Call of Anna Smith started (DOOR.SYS, CP437).\n";
  const std::vector<Mistake> cases = {
      {"a data directory that is not there", "MIRAL=/nonexistent/vellorim/data/\r\n", {{"DOOR.SYS", kLocalDoorSys}}, {},
       "\r", started + "Vellorim: Data directory not found: /nonexistent/vellorim/data/\n"
                       "Vellorim: Call of Anna Smith ended: caller left.\n"},
      {"a directory where the month file should be", "", {{"DOOR.SYS", kLocalDoorSys}}, {"MIRAL.JUL"}, "7/4\r\r",
       started + "Vellorim: Error type: 75  has occurred.\nVellorim: Error 75 on the file MIRAL.JUL\n"
                 "Vellorim: Call of Anna Smith ended: error 75.\n"},
      {"a caller without a name", "", {{"DOOR.SYS", DoorSys({{1, "COM0:"}})}}, {}, "\r",
       "Vellorim: Environment variable WCPORTID is missing - SEE DOC\n"
       "Vellorim: Environment variable WCIRQID is missing - SEE DOC\nVellorim: Call started (DOOR.SYS, CP437).\n"
       "Vellorim: Call ended: caller left.\n"},
      {"a DOOR32.SYS handle that is not open", "",
       {{"DOOR32.SYS", "2\r\n250\r\n38400\r\nBoard\r\n12\r\nAnna Smith\r\nanna\r\n50\r\n60\r\n0\r\n3\r\n"}}, {}, "",
       "Vellorim node 3: Vellorim serial kit for Linux 1.0, no line open: descriptor 250: Bad file descriptor\n"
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
    EXPECT_EQ(Undated(FileText(dir.path + "/door.log")), c.log);
  }
}

// A log that cannot be opened is said once on standard error, with the path and the reason,
// besides the log lines that go there anyway; the call goes on.
TEST(SetupMistakes, ALogFileThatCannotBeOpenedIsSaidOnceOnStandardError) {
  DoorDirectory dir;
  dir.Write("MIRALCON.CFG", "LOGFILE=/nonexistent/dir/door.log\r\n");
  dir.Write("DOOR.SYS", kLocalDoorSys);
  int keys[2], errors[2];
  ASSERT_EQ(pipe(keys), 0);
  ASSERT_EQ(pipe(errors), 0);
  ASSERT_EQ(write(keys[1], "\r", 1), 1);
  close(keys[1]);
  Launch launch{.directory = dir.path, .stdin_fd = keys[0]};
  launch.stderr_fd = errors[1];
  Door door(launch);
  close(keys[0]);
  close(errors[1]);
  EXPECT_EQ(door.ExitWithin(kWithPauses), 0);
  std::string text = ReadToEnd(errors[0]);
  close(errors[0]);
  const std::string note =
      "vellorim: cannot open the operator log /nonexistent/dir/door.log: No such file or directory\n";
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
  auto note = std::find(rows.begin(), rows.end(),
                        "vellorim: cannot open the operator log /no/door.log: No such file or directory");
  ASSERT_NE(note, rows.end()) << ::testing::PrintToString(rows);
  EXPECT_TRUE(std::prev(note)->starts_with("    Anna Smith authorized until")) << *std::prev(note);
}

}  // namespace
}  // namespace vellorim::e2e
