// Start-up order: configuration first, then the drop file, DOOR.SYS before CALLINFO.BBS.
#include <gtest/gtest.h>

#include "core/records.h"
#include "support/call_harness.h"

namespace vellorim::testing {
namespace {

constexpr char kConfig[] = "BBSNAME=Test Board\r\n";

TEST(StartUp, MissingConfigurationEndsBeforeAnyDropFileIsLookedFor) {
  CallHarness call;
  call.WriteFile("DOOR.SYS", DropFileLines({{1, "COM0:"}}, 52));
  EXPECT_EQ(call.Run(), 0);
  EXPECT_EQ(Call.StartupFailure, StartupFailureKind::ConfigMissing);
  EXPECT_EQ(Call.DropFileName, "");
  EXPECT_EQ(call.ScreenText(),
            "\n\n Unable to locate configuration file.\n\n\n Returning to main menu.\n");
  EXPECT_EQ(call.Sent(), "");
}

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
  EXPECT_EQ(call.ScreenText(),
            "\n\n Unable to locate DOOR.SYS file.\n\n\n Returning to main menu.\n");
  EXPECT_TRUE(call.kit.calls.empty());
}

}  // namespace
}  // namespace vellorim::testing
