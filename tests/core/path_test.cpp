#include "core/path.h"

#include <gtest/gtest.h>

namespace vellorim {
namespace {

TEST(Path, JoinsADirectoryAndAName) {
  EXPECT_EQ(JoinPath("/srv/bbs", "MIRAL.JUL"), "/srv/bbs/MIRAL.JUL");
  EXPECT_EQ(JoinPath("/srv/bbs/", "MIRAL.JUL"), "/srv/bbs/MIRAL.JUL");
  EXPECT_EQ(JoinPath("/srv/bbs", "/etc/MIRALCON.CFG"), "/etc/MIRALCON.CFG");
  EXPECT_EQ(JoinPath("", "MIRAL.JUL"), "MIRAL.JUL");
  EXPECT_EQ(JoinPath("/srv/bbs", ""), "/srv/bbs");
}

// Taken apart again, a joined path gives its directory and its name back; a bare name lies
// in the working directory.
TEST(Path, TakesAPathApartIntoItsDirectoryAndItsName) {
  struct Case {
    const char* path;
    const char* directory;
    const char* name;
  };
  for (const Case& c : {Case{"/srv/bbs/MIRAL.JUL", "/srv/bbs", "MIRAL.JUL"}, Case{"/DOOR.SYS", "/", "DOOR.SYS"},
                        Case{"DOOR.SYS", ".", "DOOR.SYS"}, Case{"node1/DOOR32.SYS", "node1", "DOOR32.SYS"},
                        Case{"/srv/bbs/", "/srv/bbs", ""}}) {
    EXPECT_EQ(DirectoryOf(c.path), c.directory) << c.path;
    EXPECT_EQ(FileNameOf(c.path), c.name) << c.path;
  }
}

}  // namespace
}  // namespace vellorim
