// make demo: a newcomer's local call on the sample data, in a real terminal.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include "e2e/tmux_console.h"
#include "tools/tool_process.h"

namespace vellorim::tools_test {
namespace {

using std::chrono::milliseconds;

const std::string kDemo = VELLORIM_SOURCE_DIR "/examples/demo";

TEST(Demo, TheSampleDataHasNoFaultsAndShowsEveryCategoryOnTheDatesItsReadmeNames) {
  ToolResult checked = RunTool({"check"}, kDemo);
  EXPECT_EQ(checked.status, 0) << checked.out;
  std::string shown;
  for (const char* date : {"07/04", "12/24", "12/25", "01/15", "11/13"}) {
    ToolResult result = RunTool({"show", date, "--year", "2026"}, kDemo);
    ASSERT_EQ(result.status, 0) << result.err;
    shown += result.out;
  }
  for (const char* heading :
       {" Vellorim Demo Board users born on that date ...", " Other celebrities born on that date ...",
        "Notables who died on this date ...", "Celebrations around the world ...", "Religious occasions of note ...",
        " Events on this day in history ...", " And remember ...", "Friday the 13th", "anybody there?"}) {
    EXPECT_NE(shown.find(heading), std::string::npos) << heading;
  }
}

// make demo as the README gives it, on the tree already built: the Makefile and the sample
// data in a scratch copy, the build taken as done (-o build), so the suite never rebuilds the
// directory it runs from nor installs packages.
TEST(Demo, MakeDemoReachesTheDatePromptAndShowsADate) {
  TemporaryDirectory dir;
  std::filesystem::copy_file(VELLORIM_SOURCE_DIR "/Makefile", dir.path + "/Makefile");
  std::filesystem::create_directories(dir.path + "/examples/demo");
  std::filesystem::copy(kDemo, dir.path + "/examples/demo", std::filesystem::copy_options::recursive);
  std::string build = std::filesystem::path(ToolBinary()).parent_path().string();
  dir.Write("make-demo", "#!/bin/sh\nmake --no-print-directory -o build demo BUILD_DIR='" + build +
                             "'\nstatus=$?\necho \"rc=$status\"\nexit $status\n");
  chmod((dir.path + "/make-demo").c_str(), 0755);
  e2e::TmuxConsole console(dir.path, {}, dir.path + "/make-demo");
  ASSERT_TRUE(console.WaitFor("Enter date in the form MM/DD", milliseconds(15000)));
  console.Type("12/25 Enter");
  // The demo caller pages at 23 lines, which this date fills.
  ASSERT_TRUE(console.WaitFor("[C]ontinue, [S]top, [N]onstop:"));
  EXPECT_TRUE(console.WaitFor("Vellorim Demo Board users born on that date ..."));
  EXPECT_TRUE(console.WaitFor("Carol Noel"));
  console.Type("N");
  ASSERT_TRUE(console.WaitFor("Holiday hours until the end of the year"));
  ASSERT_TRUE(console.WaitFor("Enter date in the form MM/DD"));
  console.Type("Enter");
  EXPECT_EQ(console.ExitCode(milliseconds(10000)), 0);
  // The shell's next line starts on a clean row below the status bar, which stays shown.
  // (The shell's line end scrolled the terminal one row more.)
  std::vector<std::string> rows = console.Rows();
  EXPECT_EQ(rows[23], "rc=0") << ::testing::PrintToString(rows);
  EXPECT_TRUE(rows[21].starts_with("    Vellorim")) << rows[21];
  EXPECT_TRUE(rows[22].starts_with("    Demo Caller authorized until")) << rows[22];
}

}  // namespace
}  // namespace vellorim::tools_test
