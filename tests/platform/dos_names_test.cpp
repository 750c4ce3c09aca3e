#include "platform/dos_names.h"

#include <gtest/gtest.h>

#include "platform/count_matching_files.h"
#include "support/call_harness.h"

namespace vellorim::testing {
namespace {

TEST(DosNames, PatternsMatchAsFindFirstDoes) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"miral.jul", "MIRAL.JUL", true},
      {"MIRAL.JUL", "MIRAL.*", true},
      {"MIRAL.JUL", "*.*", true},
      {"MIRAL.JUL", "MIRAL.J?L", true},
      {"MIRAL.JU", "MIRAL.JU?", true},
      {"MIRAL.JULY", "MIRAL.JUL", false},
      {"README", "*", true},
      {"README.TXT", "*", false},
      {"MIRAL.JUL", "M*.JUL", true},
      {"MIRALX.JUL", "MIRAL.JUL", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesDosPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
  }
}

TEST(DosNames, CountMatchingFilesCountsEveryKindOfEntryIgnoringCase) {
  CallHarness call;
  call.Install();
  call.WriteFile("door.sys", "");
  call.MakeDirectory("CALLINFO.BBS");
  call.WriteFile("DATA/Miral.Jul", "");
  call.WriteFile("DATA/MIRAL.JAN", "");
  EXPECT_EQ(CountMatchingFiles("DOOR.SYS"), 1);
  EXPECT_EQ(CountMatchingFiles("CALLINFO.BBS"), 1);
  EXPECT_EQ(CountMatchingFiles("MIRALCON.CFG"), 0);
  EXPECT_EQ(CountMatchingFiles("data\\MIRAL.*"), 2);
  EXPECT_EQ(CountMatchingFiles("NOSUCH\\MIRAL.JUL"), 0);
}

TEST(DosNames, DrivePathsMapThroughTheDriveVariable) {
  CallHarness call;
  call.Install();
  call.WriteFile("srv/BBS/data/miral.jul", "");
  // Set after Install and still seen by the lookups. Drive D has no such variable, so its paths
  // find nothing.
  call.host.environment["VELLORIM_DRIVE_C"] = call.root;
  EXPECT_EQ(FindDosFile("C:\\SRV\\BBS\\DATA\\MIRAL.JUL"), call.root + "/srv/BBS/data/miral.jul");
  EXPECT_EQ(CountMatchingFiles("c:\\srv\\bbs\\data\\MIRAL.JUL"), 1);
  EXPECT_EQ(FindDosFile("D:\\SRV\\MIRAL.JUL"), std::nullopt);
}

TEST(DosNames, TheExactCaseWinsElseTheFirstInByteOrder) {
  CallHarness call;
  call.Install();
  call.WriteFile("door.sys", "");
  call.WriteFile("Door.Sys", "");
  EXPECT_EQ(FindDosFile("Door.Sys"), "Door.Sys");
  // Neither file has this exact case, so byte order decides: "D" (0x44) comes before "d" (0x64).
  EXPECT_EQ(FindDosFile("DOOR.SYS"), "Door.Sys");
}

}  // namespace
}  // namespace vellorim::testing
