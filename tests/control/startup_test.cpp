// Start-up order: configuration first, then the drop file, DOOR.SYS before CALLINFO.BBS before
// DOOR32.SYS, or the one the board names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/records.h"
#include "platform/dos_names.h"
#include "support/call_harness.h"

namespace vellorim::testing {
namespace {

// Sets neither a data path nor a log file, so in the tests below the drop file alone decides how
// the start-up goes.
constexpr char kConfig[] = "BBSNAME=Test Board\r\n";

TEST(StartUp, MissingConfigurationEndsBeforeAnyDropFileIsLookedFor) {
  CallHarness call;
  call.WriteFile("DOOR.SYS", DropFileLines({{1, "COM0:"}}, 52));
  EXPECT_EQ(call.Run(), 0);
  EXPECT_EQ(Call.StartupFailure, StartupFailureKind::ConfigMissing);
  EXPECT_EQ(Call.DropFileName, "");
  EXPECT_EQ(call.ScreenText(), "\n\n Unable to locate configuration file.\n\n\n Returning to main menu.\n");
  EXPECT_EQ(call.Sent(), "");
}

// The file is door.sys on disk, yet the name recorded is the fixed upper-case one, whatever the
// case found.
TEST(StartUp, BothDropFilesPresentReadsDoorSys) {
  CallHarness call;
  call.WriteFile("MIRALCON.CFG", kConfig);
  call.WriteFile("door.sys", DropFileLines({{1, "COM0:"}}, 52));
  call.WriteFile("CALLINFO.BBS", DropFileLines({}, 36));
  EXPECT_EQ(call.Run(), 0);
  EXPECT_EQ(Call.DropFileName, "DOOR.SYS");
}

TEST(StartUp, OnlyCallinfoPresentReadsIt) {
  CallHarness call;
  call.WriteFile("MIRALCON.CFG", kConfig);
  call.WriteFile("Callinfo.Bbs", DropFileLines({}, 36));
  EXPECT_EQ(call.Run(), 0);
  EXPECT_EQ(Call.DropFileName, "CALLINFO.BBS");
}

TEST(StartUp, NeitherDropFileEndsWithTheDropFileMessage) {
  CallHarness call;
  call.WriteFile("MIRALCON.CFG", kConfig);
  EXPECT_EQ(call.Run(), 0);
  EXPECT_EQ(Call.StartupFailure, StartupFailureKind::DropFileMissing);
  EXPECT_EQ(call.ScreenText(), "\n\n Unable to locate DOOR.SYS file.\n\n\n Returning to main menu.\n");
  EXPECT_TRUE(call.kit.calls.empty());
}

// A complete local call in eleven lines. The leading 0 keeps it off any port, and the sixth line
// is the name that ends up in Caller.FullName.
constexpr char kDoor32Local[] = "0\r\n0\r\n0\r\nBoard\r\n1\r\nAnna Smith\r\nanna\r\n50\r\n60\r\n1\r\n3\r\n";

TEST(StartUp, Door32SysComesAfterTheOtherTwo) {
  struct Case {
    std::vector<const char*> files;
    const char* chosen;
  };
  const std::vector<Case> cases = {
      {{"DOOR.SYS", "DOOR32.SYS"}, "DOOR.SYS"},
      {{"CALLINFO.BBS", "door32.sys"}, "CALLINFO.BBS"},
      {{"door32.sys"}, "DOOR32.SYS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    CallHarness call;
    call.WriteFile("MIRALCON.CFG", kConfig);
    for (const char* name : c.files) {
      // Each file needs content in its own layout. The comparison ignores case, so door32.sys gets
      // the DOOR32.SYS text as well.
      bool door32 = SameDosName(name, "DOOR32.SYS");
      call.WriteFile(name, door32 ? kDoor32Local : DropFileLines({{1, "COM0:"}}, 52));
    }
    EXPECT_EQ(call.Run(), 0);
    // Shows that the chosen file was also read in its own format, not just picked by name.
    EXPECT_EQ(Call.StartupFailure, StartupFailureKind::None);
    EXPECT_EQ(Call.DropFileName, c.chosen);
  }
}

// The layout follows from the last part of the argument, whatever directories precede it. In the
// last row DOOR.SYS lies beside door32.sys and would be chosen if no argument were given.
TEST(StartUp, TheArgumentNamesTheDropFileAnywhereAndTheConfigurationStaysHere) {
  struct Case {
    const char* file;      // written under the door directory
    const char* argument;  // as the board passes it; relative to the door directory
    const char* chosen;
  };
  const std::vector<Case> cases = {
      {"nodes/3/door32.sys", "nodes/3/door32.sys", "DOOR32.SYS"},
      {"nodes/3/Door.Sys", "nodes/3/Door.Sys", "DOOR.SYS"},
      {"nodes/3/CALLINFO.BBS", "nodes/3/callinfo.bbs", "CALLINFO.BBS"},  // found in any case
      {"door32.sys", "door32.sys", "DOOR32.SYS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    CallHarness call;
    call.WriteFile("MIRALCON.CFG", kConfig);
    call.WriteFile("DOOR.SYS", "");  // the argument wins over a drop file in the directory
    // Wrapping one side in std::string compares the text; two plain char pointers would compare
    // addresses.
    call.WriteFile(c.file, c.chosen == std::string("DOOR32.SYS") ? kDoor32Local : DropFileLines({{1, "COM0:"}}, 52));
    EXPECT_EQ(call.Run(c.argument), 0);
    EXPECT_EQ(Call.StartupFailure, StartupFailureKind::None);
    EXPECT_EQ(Call.DropFileName, c.chosen);
    // The path is kept exactly as passed: nodes/3/callinfo.bbs stays in lower case although the
    // file on disk is in upper case.
    EXPECT_EQ(Call.DropFilePath, c.argument);
  }
  // The configuration lies in the door directory and the drop file below it, so the caller's name
  // can only be right if each was looked for in its own place.
  CallHarness call;
  call.WriteFile("MIRALCON.CFG", kConfig);
  call.WriteFile("node/DOOR32.SYS", kDoor32Local);
  EXPECT_EQ(call.Run(call.root + "/node/DOOR32.SYS"), 0);  // an absolute path
  EXPECT_EQ(Caller.FullName, "Anna Smith");
}

TEST(StartUp, ADropFileArgumentThatNamesNothingEndsWithTheDropFileMessage) {
  for (const char* argument : {"node/DOOR.SYS", "missing/dir/door32.sys"}) {
    SCOPED_TRACE(argument);
    CallHarness call;
    call.WriteFile("MIRALCON.CFG", kConfig);
    call.WriteFile("DOOR.SYS", DropFileLines({{1, "COM0:"}}, 52));
    EXPECT_EQ(call.Run(argument), 0);
    EXPECT_EQ(Call.StartupFailure, StartupFailureKind::DropFileMissing);
    EXPECT_EQ(call.ScreenText(), "No drop file at " + std::string(argument) +
                                     "\n\n\n Unable to locate DOOR.SYS file.\n\n\n Returning to main menu.\n");
    EXPECT_TRUE(call.host.log.back().ends_with("] Vellorim: Call ended: start-up failure.")) << call.host.log.back();
  }
}

// The second line holds a word where a number belongs. The call ends there with the format
// message, and the empty list of kit calls shows that the port was not touched.
TEST(StartUp, AMalformedDoor32SysEndsBeforeAnyPortIsOpened) {
  CallHarness call;
  call.WriteFile("MIRALCON.CFG", kConfig);
  call.WriteFile("DOOR32.SYS", "2\r\nseven\r\n");
  EXPECT_EQ(call.Run(), 0);
  EXPECT_EQ(Call.StartupFailure, StartupFailureKind::DropFileWrongFormat);
  EXPECT_EQ(call.ScreenText(), "\n\n Drop file in wrong format.\n\n\n Returning to main menu.\n");
  EXPECT_TRUE(call.kit.calls.empty());
  EXPECT_EQ(call.Sent(), "");
}

}  // namespace
}  // namespace vellorim::testing
