// The command line: one drop-file path, --help, --version; everything else is refused.
#include "control/door_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellorim {
namespace {

using Action = DoorArguments::Action;

TEST(DoorArguments, TakesOneDropFileOrAskForHelpOrTheVersion) {
  struct Case {
    std::vector<std::string> arguments;
    Action action;
    std::string drop_file;
  };
  const std::vector<Case> cases = {
      {{}, Action::RunCall, ""},
      {{"/srv/bbs/node3/door32.sys"}, Action::RunCall, "/srv/bbs/node3/door32.sys"},
      {{"DOOR.SYS"}, Action::RunCall, "DOOR.SYS"},
      {{"../temp/Callinfo.Bbs"}, Action::RunCall, "../temp/Callinfo.Bbs"},
      {{"--help"}, Action::ShowHelp, ""},
      {{"--version"}, Action::ShowVersion, ""},
      {{"DOOR.SYS", "--help"}, Action::ShowHelp, ""},
      {{"-h"}, Action::Refuse, ""},
      {{"--node=3"}, Action::Refuse, ""},
      {{"-"}, Action::Refuse, ""},
      {{"DOOR.SYS", "DOOR32.SYS"}, Action::Refuse, ""},
      {{"/srv/bbs/node3/chain.txt"}, Action::Refuse, ""},
      {{"/srv/bbs/door32.sys/"}, Action::Refuse, ""},
      {{""}, Action::Refuse, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    DoorArguments parsed = ParseDoorArguments(c.arguments);
    EXPECT_EQ(parsed.action, c.action);
    EXPECT_EQ(parsed.drop_file, c.drop_file);
    EXPECT_EQ(parsed.error.empty(), c.action != Action::Refuse);
  }
}

TEST(DoorArguments, TheRefusalSaysWhatIsWrong) {
  EXPECT_EQ(ParseDoorArguments({"--node=3"}).error, "unknown option --node=3");
  EXPECT_EQ(ParseDoorArguments({"chain.txt"}).error, "not a DOOR.SYS, CALLINFO.BBS or DOOR32.SYS: chain.txt");
}

}  // namespace
}  // namespace vellorim
