// vellorim-data import on the month files a live board holds: what is there stays byte for
// byte, with its owner, group, mode and links; imports wait for each other; a kill leaves the
// old file or the new one; and sources that are no calendar files are refused before anything
// is written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "support/wait_until.h"
#include "tools/tool_process.h"

namespace vellorim::tools_test {
namespace {

namespace fs = std::filesystem;

constexpr char kJanuary[] = "01/10\tA new line of the tenth\n01/31\tA new line of the last day\n";
const std::string kTenth = "S01100000 A new line of the tenth";
const std::string kLast = "S01310000 A new line of the last day";

// Whether a process waits for the flock on the file of the inode within a few seconds, as
// the kernel's table of locks shows it ("-> FLOCK ... device:inode ...").
bool SomeoneWaitsForTheLock(ino_t inode) {
  const std::string file = ":" + std::to_string(inode) + " ";
  return testing::WaitUntil(
      [&] {
        std::ifstream locks("/proc/locks");
        for (std::string line; std::getline(locks, line);) {
          if (line.find(" -> FLOCK ") != std::string::npos && line.find(file) != std::string::npos) return true;
        }
        return false;
      },
      e2e::kGetsThere);
}

class ImportFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("calendars/calendar.history", kJanuary);
    dir.Write("data/.keep", "");
  }
  ToolResult Import(const std::vector<std::string>& sources = {"calendars/calendar.history"}) {
    std::vector<std::string> arguments = {"import", "--out", "data"};
    arguments.insert(arguments.end(), sources.begin(), sources.end());
    return RunTool(arguments, dir.path);
  }
  std::string Data(const std::string& name) const { return dir.path + "/data/" + name; }
  struct stat Stat(const std::string& path) const {
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return info;
  }
  std::vector<std::string> DataNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path + "/data")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  TemporaryDirectory dir;
};

// Every byte the file held stays: its line ends of each kind, a byte-order mark, a line
// longer than the door reads, a last line without an end, and all after a Ctrl-Z; the new
// lines go in by date, the last before the Ctrl-Z.
TEST_F(ImportFiles, KeepsEveryByteOfTheFileAndAddsOnlyTheNewLines) {
  const std::string long_line = "S01050000 " + std::string(70000, 'x');
  struct Case {
    const char* what;
    std::string before;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"mixed line ends and a long line",
       "\xEF\xBB\xBFS01010000 First\nS01090000 Ninth\r" + long_line + "\r\nS01200000 Twentieth",
       "\xEF\xBB\xBFS01010000 First\nS01090000 Ninth\r" + long_line + "\r\n" + kTenth + "\r\nS01200000 Twentieth\r\n" +
           kLast + "\r\n"},
      {"text after a Ctrl-Z",
       "S01010000 First\r\n\x1A"
       "an old editor's junk\r\nS01150000 not an entry",
       "S01010000 First\r\n" + kTenth + "\r\n" + kLast +
           "\r\n\x1A"
           "an old editor's junk\r\nS01150000 not an entry"},
      {"a continuation stays with its entry", "S01100000 An entry\r\nS01100000CIts continuation\r\nS01110000 Later",
       "S01100000 An entry\r\nS01100000CIts continuation\r\n" + kTenth + "\r\nS01110000 Later\r\n" + kLast + "\r\n"},
      {"a line already there is not added", kTenth + "\n", kTenth + "\n" + kLast + "\r\n"},
  };
  for (const Case& c : cases) {
    dir.Write("data/MIRAL.JAN", c.before);
    ToolResult result = Import();
    EXPECT_EQ(result.status, 0) << c.what << result.err;
    EXPECT_EQ(ReadFile(Data("MIRAL.JAN")), c.after) << c.what;
    EXPECT_EQ(ReadFile(Data("MIRAL.JAN")).size(), c.after.size()) << c.what;
  }
}

// Run as root over a board user's files, the import gives nothing to root: a file keeps its
// owner, group and mode; a new one takes the directory's owner and group and the mode of the
// files beside it, 0644 when there are none.
TEST_F(ImportFiles, KeepsOwnerGroupAndModeAndGivesANewFileTheDirectorysOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give files away";
  dir.Write("calendars/calendar.more", "02/01\tA February line\n");
  ASSERT_EQ(chown((dir.path + "/data").c_str(), 1234, 2345), 0);
  ASSERT_EQ(Import().status, 0);
  struct stat alone = Stat(Data("MIRAL.JAN"));
  EXPECT_EQ(alone.st_uid, 1234u);
  EXPECT_EQ(alone.st_gid, 2345u);
  EXPECT_EQ(alone.st_mode & 07777, 0644u);

  ASSERT_EQ(chown(Data("MIRAL.JAN").c_str(), 4321, 5432), 0);
  ASSERT_EQ(chmod(Data("MIRAL.JAN").c_str(), 0640), 0);
  dir.Write("calendars/calendar.history", "01/11\tOne more\n");
  ASSERT_EQ(Import({"calendars/calendar.history", "calendars/calendar.more"}).status, 0);
  struct stat kept = Stat(Data("MIRAL.JAN"));
  EXPECT_EQ(kept.st_uid, 4321u);
  EXPECT_EQ(kept.st_gid, 5432u);
  EXPECT_EQ(kept.st_mode & 07777, 0640u);
  struct stat added = Stat(Data("MIRAL.FEB"));
  EXPECT_EQ(added.st_uid, 1234u);
  EXPECT_EQ(added.st_gid, 2345u);
  EXPECT_EQ(added.st_mode & 07777, 0640u);
}

// A month file that links to a master file elsewhere: the master gets the lines, replaced
// whole, and the link stays a link.
TEST_F(ImportFiles, UpdatesASymlinkedMonthFileThroughItsLink) {
  dir.Write("master/january", "S01010000 First\r\n");
  ASSERT_EQ(symlink("../master/january", Data("MIRAL.JAN").c_str()), 0);
  ToolResult result = Import();
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(S_ISLNK(Stat(Data("MIRAL.JAN")).st_mode));
  EXPECT_EQ(ReadFile(dir.path + "/master/january"), "S01010000 First\r\n" + kTenth + "\r\n" + kLast + "\r\n");
  EXPECT_EQ(DataNames(),
            (std::vector<std::string>{".keep", ".vellorim-data.imports", ".vellorim-data.lock", "MIRAL.JAN"}));
}

// A month file that a new file could not stand in for is refused before anything is written:
// one with other hard links (a rename would part it from its twins), and another user's file
// when the import may not give a file away.
TEST_F(ImportFiles, RefusesAMonthFileItCouldNotReplaceAsItIsAndWritesNothing) {
  struct Case {
    const char* what;
    std::optional<uid_t> as_user;
    std::string message;
  };
  const Case cases[] = {
      {"hard link", std::nullopt,
       "it has other hard links, from which a new file would part it (link them with symbolic links instead)"},
      {"another user's", 4321,
       "it belongs to another user, whom a new file could not keep as its owner (run as that user or as root)"},
  };
  dir.Write("calendars/calendar.more", "02/01\tA February line\n");
  for (const std::string& path : {dir.path, dir.path + "/data", dir.path + "/calendars"}) chmod(path.c_str(), 0777);
  for (const Case& c : cases) {
    if (c.as_user && geteuid() != 0) continue;  // only root can act as two users
    fs::remove(Data("MIRAL.JAN"));
    dir.Write("master/january", "S01010000 First\r\n");
    if (c.as_user) {
      fs::rename(dir.path + "/master/january", Data("MIRAL.JAN"));
      ASSERT_EQ(chown(Data("MIRAL.JAN").c_str(), 1234, 1234), 0);
    } else {
      ASSERT_EQ(link((dir.path + "/master/january").c_str(), Data("MIRAL.JAN").c_str()), 0);
    }
    struct stat before = Stat(Data("MIRAL.JAN"));
    ToolResult result = RunTool({"import", "--out", "data", "calendars/calendar.more", "calendars/calendar.history"},
                                dir.path, {}, std::nullopt, c.as_user);
    EXPECT_EQ(result.status, 2) << c.what;
    EXPECT_EQ(result.err, "vellorim-data: cannot write data/MIRAL.JAN: " + c.message + "; nothing written\n");
    EXPECT_EQ(ReadFile(Data("MIRAL.JAN")), "S01010000 First\r\n") << c.what;
    struct stat after = Stat(Data("MIRAL.JAN"));
    EXPECT_EQ(after.st_ino, before.st_ino) << c.what;
    EXPECT_EQ(after.st_uid, before.st_uid) << c.what;
    EXPECT_FALSE(fs::exists(Data("MIRAL.FEB"))) << c.what;
  }
}

// A new file made by a user who may not give it to the directory's owner stays that user's.
TEST_F(ImportFiles, ANewFileStaysItsMakersWhereItCannotBeTheDirectoryOwners) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
  for (const std::string& path : {dir.path, dir.path + "/data", dir.path + "/calendars"}) chmod(path.c_str(), 0777);
  ASSERT_EQ(chown((dir.path + "/data").c_str(), 1234, 1234), 0);
  ToolResult added =
      RunTool({"import", "--out", "data", "calendars/calendar.history"}, dir.path, {}, std::nullopt, 4321);
  EXPECT_EQ(added.status, 0) << added.err;
  EXPECT_EQ(Stat(Data("MIRAL.JAN")).st_uid, 4321u);
  EXPECT_EQ(ReadFile(Data("MIRAL.JAN")), CrLf({kTenth, kLast}));
}

// Two imports at once each wait for the other's lock, so each reads what the other wrote:
// every line of both is there, however they meet.
TEST_F(ImportFiles, TwoImportsAtOnceBothKeepTheirLines) {
  std::string first, second;
  std::vector<std::string> expected;
  for (int day = 1; day <= 28; ++day) {
    char date[8];
    std::snprintf(date, sizeof date, "01/%02d", day);
    first += std::string(date) + "\tThe first import's line\n";
    second += std::string(date) + "\tThe second import's line\n";
  }
  dir.Write("calendars/calendar.first", first);
  dir.Write("calendars/calendar.second", second);
  for (int round = 0; round < 10; ++round) {
    fs::remove(Data("MIRAL.JAN"));
    ToolResult a, b;
    std::thread other([&] { a = Import({"calendars/calendar.first"}); });
    b = Import({"calendars/calendar.second"});
    other.join();
    EXPECT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(b.status, 0) << b.err;
    std::string january = ReadFile(Data("MIRAL.JAN"));
    size_t lines = std::count(january.begin(), january.end(), '\n');
    EXPECT_EQ(lines, 56u) << "round " << round;
  }
}

// While another holds the data directory's lock, an import says so and waits; it writes once
// the lock is free.
TEST_F(ImportFiles, WaitsForTheLockOfTheImportBefore) {
  dir.Write("data/.vellorim-data.lock", "");
  int held = open(Data(".vellorim-data.lock").c_str(), O_RDONLY | O_CLOEXEC);  // the tool must not inherit it
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  ToolResult result;
  std::thread waiting([&] { result = Import(); });
  ASSERT_TRUE(SomeoneWaitsForTheLock(Stat(Data(".vellorim-data.lock")).st_ino)) << "the import never waited";
  EXPECT_FALSE(fs::exists(Data("MIRAL.JAN")));
  close(held);
  waiting.join();
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "vellorim-data: waiting for the other import into data to end\n");
  EXPECT_EQ(ReadFile(Data("MIRAL.JAN")), CrLf({kTenth, kLast}));
}

// Killed at any moment, an import leaves the old file or the new one, whole; the temporary
// file it leaves behind is removed by the next import.
TEST_F(ImportFiles, AKillAtAnyMomentLeavesTheOldFileOrTheNewOne) {
  std::string big;
  for (int i = 0; i < 20000; ++i) big += "01/" + std::to_string(1 + i % 28) + "\tLine " + std::to_string(i) + "\n";
  dir.Write("calendars/calendar.big", big);
  const std::string old_file = CrLf({"S01010000 The operator's own line"});
  dir.Write("data/MIRAL.JAN", old_file);
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Import({"calendars/calendar.big"}).status, 0);
  // Kills from the start to a little past the end of a whole run, so both outcomes occur.
  auto whole_run = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  const std::string new_file = ReadFile(Data("MIRAL.JAN"));
  std::mt19937 random(25);
  int old_seen = 0, new_seen = 0;
  for (int round = 0; round < 30; ++round) {
    dir.Write("data/MIRAL.JAN", old_file);
    pid_t pid = StartTool({"import", "--out", "data", "calendars/calendar.big"}, dir.path);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % (whole_run.count() * 5 / 4 + 1)));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::string found = ReadFile(Data("MIRAL.JAN"));
    EXPECT_TRUE(found == old_file || found == new_file) << "round " << round << ": " << found.size() << " bytes";
    (found == old_file ? old_seen : new_seen)++;
  }
  RecordProperty("old_then_new", std::to_string(old_seen) + "/" + std::to_string(new_seen));
  dir.Write("data/.MIRAL.FEB.vellorim-Ab12Cd", "left by a kill");
  dir.Write("data/.MIRAL.JAN.vellorim-xyz", "not a name the tool makes");
  ASSERT_EQ(Import({"calendars/calendar.big"}).status, 0);
  EXPECT_EQ(DataNames(), (std::vector<std::string>{".MIRAL.JAN.vellorim-xyz", ".keep", ".vellorim-data.imports",
                                                   ".vellorim-data.lock", "MIRAL.JAN"}));
}

// What is no calendar file is refused at once, before anything is written: a device, a
// FIFO (which would hold the tool forever), a link to either, a file past 64 MiB.
TEST_F(ImportFiles, RefusesSourcesThatAreNoCalendarFiles) {
  ASSERT_EQ(mkfifo((dir.path + "/calendars/fifo").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", (dir.path + "/calendars/zero").c_str()), 0);
  dir.Write("calendars/huge", "");
  ASSERT_EQ(truncate((dir.path + "/calendars/huge").c_str(), (off_t{64} << 20) + 1), 0);
  dir.Write("calendars/largest", "01/02\tA line at the start of a file of exactly 64 MiB\n");
  ASSERT_EQ(truncate((dir.path + "/calendars/largest").c_str(), off_t{64} << 20), 0);
  struct Case {
    std::string source;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"/dev/zero", "cannot read /dev/zero: not a regular file"},
      {"calendars/zero", "cannot read calendars/zero: not a regular file"},
      {"calendars/fifo", "cannot read calendars/fifo: not a regular file"},
      {"calendars/huge", "cannot read calendars/huge: larger than 64 MiB"},
  };
  for (const Case& c : cases) {
    ToolResult result = Import({"calendars/calendar.history", c.source});
    EXPECT_EQ(result.status, 2) << c.source;
    EXPECT_EQ(result.err, "vellorim-data: " + c.message + "\n");
    EXPECT_EQ(DataNames(), std::vector<std::string>{".keep"}) << c.source;
  }
  ToolResult largest = Import({"calendars/largest"});
  EXPECT_EQ(largest.status, 0) << largest.err;
  EXPECT_EQ(ReadFile(Data("MIRAL.JAN")), CrLf({"S01020000 A line at the start of a file of exactly 64 MiB"}));
}

// A line longer than the door reads is read as its first 64 KiB, the rest passed over; an
// item that cannot be shown whole is skipped and counted.
TEST_F(ImportFiles, ReadsSourceLinesWithTheDoorsBound) {
  dir.Write("calendars/calendar.long", "01/03\t" + std::string(100000, 'y') + "\n01/04\tShort and kept\n" +
                                           "01/05\tStarts well\n\t" + std::string(70000, 'z') + "\n");
  ToolResult result = Import({"calendars/calendar.long"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadFile(Data("MIRAL.JAN")), CrLf({"S01040000 Short and kept"}));
  EXPECT_NE(result.out.find("Events: 1 line written, 0 already there; skipped 2 too long\n"), std::string::npos)
      << result.out;
}

// A lock file that is no regular file, here a FIFO that anyone who can write the data
// directory could put there, is refused at once instead of holding the import.
TEST_F(ImportFiles, RefusesALockFileThatIsNoRegularFile) {
  ASSERT_EQ(mkfifo(Data(".vellorim-data.lock").c_str(), 0600), 0);
  ToolResult result = Import();
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "vellorim-data: cannot lock data/.vellorim-data.lock: not a regular file (remove it)\n");
  EXPECT_FALSE(fs::exists(Data("MIRAL.JAN")));
}

// Run as root, the tool follows a link only when root or the running user owns it, and writes
// into another user's file outside the directory of the link only through none: a board
// account could otherwise have root overwrite any file. The target stays as it was.
TEST_F(ImportFiles, AsRootFollowsNoLinkOfAnotherUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
  struct Case {
    const char* what;
    std::string link;  // in the test's directory
    uid_t link_owner, target_owner;
    std::vector<std::string> arguments;
    std::string message;
  };
  const std::string victim = dir.path + "/elsewhere/victim";
  const std::string kept = "root's own file\n";
  const Case cases[] = {
      {"month file, another user's link",
       "data/MIRAL.JAN",
       4321,
       0,
       {"import", "--out", "data", "calendars/calendar.history"},
       "cannot write data/MIRAL.JAN: the link data/MIRAL.JAN belongs to user 4321, whose links this run does not "
       "follow; nothing written"},
      {"bulletin, another user's link",
       "logon.txt",
       4321,
       0,
       {"bulletin", "--date", "1/10", "--out", "logon.txt", "data"},
       "cannot write logon.txt: the link logon.txt belongs to user 4321, whose links this run does not follow; "
       "nothing written"},
      {"month file, root's link to another user's file",
       "data/MIRAL.JAN",
       0,
       4321,
       {"import", "--out", "data", "calendars/calendar.history"},
       "cannot write data/MIRAL.JAN: its link leads out of its directory to " + victim +
           ", which belongs to user 4321; nothing written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.Write("elsewhere/victim", kept);
    ASSERT_EQ(chown(victim.c_str(), c.target_owner, c.target_owner), 0);
    const std::string link = dir.path + "/" + c.link;
    fs::remove(link);
    ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
    ASSERT_EQ(lchown(link.c_str(), c.link_owner, c.link_owner), 0);
    ToolResult result = RunTool(c.arguments, dir.path);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "vellorim-data: " + c.message + "\n");
    EXPECT_EQ(ReadFile(victim), kept);
    EXPECT_TRUE(fs::is_symlink(link));
    fs::remove(link);
  }
}

// An import that fails part way names the month files it has already written, whole, and a
// second run completes the rest; remove then takes back all of it.
TEST_F(ImportFiles, AFailurePartWayNamesTheFilesWrittenAndARerunCompletesIt) {
  // The operator's February is long already: with one line more it passes the limit below.
  const std::string february = CrLf({"S02020000 " + std::string(5000, 'f')});
  dir.Write("data/MIRAL.FEB", february);
  dir.Write("calendars/calendar.more", "02/01\tA new line of February\n");
  // Files may grow to two blocks of the shell's ulimit (1 or 2 KiB): January's and the import
  // record fit, February's does not; the write fails instead of ending the tool.
  std::string command = "cd '" + dir.path + "' && trap '' XFSZ && ulimit -f 2 && exec '" + ToolBinary() +
                        "' import --out data calendars/calendar.history calendars/calendar.more >/dev/null 2>err";
  int status = std::system(("sh -c \"" + command + "\"").c_str());
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(ReadFile(dir.path + "/err"),
            "vellorim-data: cannot write data/MIRAL.FEB: File too large; already written, whole: data/MIRAL.JAN; "
            "the same import run again adds the rest (lines already there are kept once)\n");
  EXPECT_EQ(ReadFile(Data("MIRAL.JAN")), CrLf({kTenth, kLast}));
  EXPECT_EQ(ReadFile(Data("MIRAL.FEB")), february);
  ToolResult rerun = Import({"calendars/calendar.history", "calendars/calendar.more"});
  EXPECT_EQ(rerun.status, 0) << rerun.err;
  EXPECT_EQ(ReadFile(Data("MIRAL.JAN")), CrLf({kTenth, kLast}));
  EXPECT_EQ(ReadFile(Data("MIRAL.FEB")), CrLf({"S02010000 A new line of February"}) + february);
  ToolResult removed =
      RunTool({"remove", "--out", "data", "calendars/calendar.history", "calendars/calendar.more"}, dir.path);
  EXPECT_EQ(removed.status, 0) << removed.err;
  EXPECT_EQ(ReadFile(Data("MIRAL.FEB")), february);
  EXPECT_EQ(DataNames(), (std::vector<std::string>{".keep", ".vellorim-data.lock", "MIRAL.FEB"}));
}

}  // namespace
}  // namespace vellorim::tools_test
