// The door's command line as boards write it: a drop file under any name, the directory of
// the drop files, a node number, DORINFO1.DEF, and arguments the door cannot use, each
// compared by the whole operator log of a local call. No argument turns a caller away.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/door_process.h"

namespace vellorim::e2e {
namespace {

constexpr milliseconds kQuick(2000);

std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

const std::string kLocalDoorSys = DoorSys({{1, "COM0:"}, {4, "2"}, {10, "Anna Smith"}});
const std::string kLocalDorinfo = CrLf(
    {"Test Board", "SYS", "OP", "COM0", "0 BAUD,N,8,1", "0", "BOB", "JONES", "Springfield", "1", "30", "45", "-1"});
// A local DOOR.SYS or DORINFO1.DEF call names no port.
constexpr char kNoPortWarnings[] =
    "Environment variable WCPORTID is missing - SEE DOC\n"
    "Environment variable WCIRQID is missing - SEE DOC\n";

// The lines of a call of Anna Smith or BOB JONES that the caller left.
std::string CallOf(const std::string& name, const std::string& layout) {
  return std::string(kNoPortWarnings) + "Call of " + name + " started (" + layout + ", CP437).\nCall of " + name +
         " ended: caller left.\n";
}

// Each line with the log's prefix: the program and the node (0: none).
std::string Logged(int node, const std::string& lines) {
  std::string prefix = node == 0 ? "Vellorim: " : "Vellorim node " + std::to_string(node) + ": ";
  std::string prefixed, line;
  std::istringstream in(lines);
  while (std::getline(in, line)) prefixed += prefix + line + "\n";
  return prefixed;
}

struct Case {
  const char* what;
  std::map<std::string, std::string> files;  // besides MIRALCON.CFG
  std::vector<std::string> arguments;
  std::string log;  // undated
};

TEST(CommandLine, EveryArgumentFormServesTheCall) {
  const std::vector<Case> cases = {
      {"a renamed DOOR.SYS, told by its content",
       {{"nodes/node3.sys", kLocalDoorSys}},
       {"nodes/node3.sys"},
       Logged(2, CallOf("Anna Smith", "DOOR.SYS"))},
      {"the directory of the drop file and a node number",
       {{"nodes/door.sys", kLocalDoorSys}},
       {"nodes", "7"},
       Logged(7, CallOf("Anna Smith", "DOOR.SYS"))},
      {"DORINFO1.DEF in the current directory",
       {{"dorinfo1.def", kLocalDorinfo}},
       {},
       Logged(0, CallOf("BOB JONES", "DORINFO1.DEF"))},
      {"the node's DORINFOn.DEF before DORINFO1.DEF",
       {{"DORINFO3.DEF", kLocalDorinfo}, {"DORINFO1.DEF", CrLf({"", "", "", "COM0", "0 BAUD,N,8,1", "", "X"})}},
       {"3"},
       Logged(3, "Drop file DORINFO3.DEF taken; passed over: DORINFO1.DEF\n" + CallOf("BOB JONES", "DORINFO3.DEF"))},
      {"options and names the door cannot use",
       {{"DOOR.SYS", kLocalDoorSys}},
       {"-x", "chain.txt", "4", "5"},
       Logged(4, "Argument not used: -x\nArgument not used: 5\nArgument not used: chain.txt\n" +
                     CallOf("Anna Smith", "DOOR.SYS"))},
      {"a drop file named but missing",
       {{"DOOR.SYS", kLocalDoorSys}},
       {"nowhere/door32.sys"},
       Logged(0,
              "No drop file at nowhere/door32.sys\nUnable to locate DOOR.SYS file.\n"
              "Call ended: start-up failure.\n")},
      {"a file whose layout cannot be told",
       {{"chain.txt", CrLf({"hello"})}},
       {"chain.txt"},
       Logged(0,
              "Drop file chain.txt: its lines show none of DOOR.SYS, CALLINFO.BBS, DOOR32.SYS (11 lines, comm type "
              "0 to 2, a handle) or DORINFO1.DEF\nDrop file in wrong format.\nCall ended: start-up failure.\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DoorDirectory dir;
    dir.Write("MIRALCON.CFG", "LOGFILE=door.log\r\n");
    for (const auto& [name, bytes] : c.files) dir.Write(name, bytes);
    int keys[2];
    ASSERT_EQ(pipe(keys), 0);
    ASSERT_EQ(write(keys[1], "\r", 1), 1);
    close(keys[1]);
    Launch launch{.directory = dir.path, .stdin_fd = keys[0]};
    launch.arguments = c.arguments;
    Door door(launch);
    close(keys[0]);
    EXPECT_EQ(door.ExitWithin(kQuick), 0);
    EXPECT_EQ(Undated(FileText(dir.path + "/door.log")), c.log);
  }
}

TEST(CommandLine, HelpAndVersionPrintAndStartNoCall) {
  for (const auto& [argument, output] : std::vector<std::pair<std::string, std::string>>{
           {"--help", "Usage: vellorim [--config FILE] [DROPFILE | DIRECTORY] [NODE]\n"},
           {"--version", "Vellorim 1.0 for Linux\n"}}) {
    SCOPED_TRACE(argument);
    DoorDirectory dir;
    dir.Write("MIRALCON.CFG", "LOGFILE=door.log\r\n");
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    Launch launch{.directory = dir.path, .stdout_fd = out[1]};
    launch.arguments = {"DOOR.SYS", argument};
    Door door(launch);
    close(out[1]);
    EXPECT_EQ(door.ExitWithin(kQuick), 0);
    std::string text = ReadToEnd(out[0]);
    close(out[0]);
    EXPECT_TRUE(text.starts_with(output)) << text;
    EXPECT_FALSE(std::filesystem::exists(dir.path + "/door.log"));
  }
}

}  // namespace
}  // namespace vellorim::e2e
