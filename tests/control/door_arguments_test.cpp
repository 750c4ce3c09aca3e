// The command line: --help and --version; a plain number is the node; every other argument a
// path or, when the door cannot use it, named in the log. Nothing turns a caller away.
#include "control/door_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellorim {
namespace {

using Action = DoorArguments::Action;

TEST(DoorArguments, TellsPathsNodeNumbersAndWhatTheDoorCannotUse) {
  struct Case {
    std::vector<std::string> arguments;
    Action action;
    std::vector<std::string> paths;
    int32_t node;
    std::vector<std::string> unused;
  };
  const std::vector<Case> cases = {
      {{}, Action::RunCall, {}, 0, {}},
      {{"/srv/bbs/node3/door32.sys"}, Action::RunCall, {"/srv/bbs/node3/door32.sys"}, 0, {}},
      {{"DOOR.SYS", "3"}, Action::RunCall, {"DOOR.SYS"}, 3, {}},
      {{"3"}, Action::RunCall, {}, 3, {}},
      {{"/bbs/node2"}, Action::RunCall, {"/bbs/node2"}, 0, {}},
      {{"node3.sys", "DOOR32.SYS"}, Action::RunCall, {"node3.sys", "DOOR32.SYS"}, 0, {}},
      {{"007"}, Action::RunCall, {}, 7, {}},
      {{"3", "4"}, Action::RunCall, {}, 3, {"4"}},
      {{"0"}, Action::RunCall, {"0"}, 0, {}},  // no node: a name like any other
      {{"65536"}, Action::RunCall, {"65536"}, 0, {}},
      {{"-x", "--node=3", "-", ""}, Action::RunCall, {}, 0, {"-x", "--node=3", "-", ""}},
      {{"--help"}, Action::ShowHelp, {}, 0, {}},
      {{"--version"}, Action::ShowVersion, {}, 0, {}},
      {{"DOOR.SYS", "--help"}, Action::ShowHelp, {}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    DoorArguments parsed = ParseDoorArguments(c.arguments);
    EXPECT_EQ(parsed.action, c.action);
    EXPECT_EQ(parsed.paths, c.paths);
    EXPECT_EQ(parsed.node, c.node);
    EXPECT_EQ(parsed.unused, c.unused);
  }
}

}  // namespace
}  // namespace vellorim
