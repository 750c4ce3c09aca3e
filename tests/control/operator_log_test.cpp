// The operator log: every message the door shows the operator, and a line at the start and
// at the end of each call saying how it ended, dated, to the LOGFILE= of MIRALCON.CFG.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/records.h"
#include "support/call_harness.h"
#include "support/faults.h"

namespace vellorim::testing {
namespace {

constexpr char kLogFile[] = "/var/log/vellorim.log";
const std::string kConfig = std::string("BBSNAME=Test Board\r\nLOGFILE= ") + kLogFile + " \r\n";

class OperatorLog : public ::testing::Test {
 protected:
  void SetUp() override { call.WriteFile("MIRALCON.CFG", kConfig); }
  // The log lines with their file, each date and the door's process id replaced by "D".
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const std::string& line : call.host.log) {
      size_t bar = line.find("| ");
      std::string date = line.substr(bar + 2, 19);
      EXPECT_EQ(date.size(), 19u);
      EXPECT_EQ(date[4], '-');
      EXPECT_EQ(date[13], ':');
      std::string rest = line.substr(bar + 22);
      std::string pid = "[" + std::to_string(getpid()) + "] ";
      EXPECT_TRUE(rest.starts_with(pid)) << rest;
      if (rest.starts_with(pid)) rest.erase(0, pid.size());
      lines.push_back(line.substr(0, bar) + "| D " + rest);
    }
    return lines;
  }
  void RemoteDoorSys() {
    call.WriteFile("DOOR.SYS", DropFileLines({{1, "COM1:"}, {4, "3"}, {10, "Anna Smith"}}, 52));
    call.host.environment = {{"WCPORTID", "1"}, {"WCIRQID", "4"}};
  }
  std::string Logged(const std::string& text) const { return std::string(kLogFile) + "| D " + text; }

  CallHarness call;
};

TEST_F(OperatorLog, ACallerWhoLeavesGivesAStartAndAnEndLine) {
  RemoteDoorSys();
  call.kit.chunks = {"\r"};
  EXPECT_EQ(call.Run(), 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{Logged("Vellorim node 3: Call of Anna Smith started (DOOR.SYS, CP437)."),
                                               Logged("Vellorim node 3: Call of Anna Smith ended: caller left.")}));
  EXPECT_TRUE(call.host.log.front().starts_with(std::string(kLogFile) + "| 2024-07-01 12:00:00 "));
}

// On a TCP line the start line says where the caller is connected from.
TEST_F(OperatorLog, TheStartLineNamesTheNodeAndTheCallersAddress) {
  RemoteDoorSys();
  call.kit.peer = "192.0.2.7:51234";
  call.kit.chunks = {"\r"};
  EXPECT_EQ(call.Run(), 0);
  ASSERT_FALSE(Lines().empty());
  EXPECT_EQ(Lines().front(),
            Logged("Vellorim node 3: Call of Anna Smith started (DOOR.SYS, CP437) from 192.0.2.7:51234."));
}

// The warnings come as the port is opened, before the start line, which waits for the line.
TEST_F(OperatorLog, TheEnvironmentWarningsAreLoggedAsShown) {
  call.WriteFile("DOOR.SYS", DropFileLines({{1, "COM0:"}, {10, "Anna Smith"}}, 52));
  call.host.keys = {"\r"};
  EXPECT_EQ(call.Run(), 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         Logged("Vellorim: Environment variable WCPORTID is missing - SEE DOC"),
                         Logged("Vellorim: Environment variable WCIRQID is missing - SEE DOC"),
                         Logged("Vellorim: Call of Anna Smith started (DOOR.SYS, CP437)."),
                         Logged("Vellorim: Call of Anna Smith ended: caller left."),
                     }));
}

TEST_F(OperatorLog, ACarrierLossIsLoggedWithTheEnding) {
  RemoteDoorSys();
  call.kit.chunks = {};  // the caller hangs up at the first prompt
  EXPECT_EQ(call.Run(), 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         Logged("Vellorim node 3: Call of Anna Smith started (DOOR.SYS, CP437)."),
                         Logged("Vellorim node 3: Carrier lost ... returning to main menu."),
                         Logged("Vellorim node 3: Call of Anna Smith ended: carrier lost."),
                     }));
}

TEST_F(OperatorLog, AnExpiredTimeIsLoggedWithTheEnding) {
  // A local CALLINFO.BBS whose time ran out an hour ago.
  call.WriteFile("CALLINFO.BBS",
                 DropFileLines({{1, "Anna Smith"}, {23, "24"}, {28, "COM0:"}, {34, "07-01-24 11:00"}}, 36));
  call.host.environment = {{"WCPORTID", "0"}, {"WCIRQID", "0"}};
  call.host.keys = {"\r"};
  EXPECT_EQ(call.Run(), 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         Logged("Vellorim: Call of Anna Smith started (CALLINFO.BBS, CP437)."),
                         Logged("Vellorim: Sorry, Anna - your time has expired for this call."),
                         Logged("Vellorim: Call of Anna Smith ended: time expired."),
                     }));
}

TEST_F(OperatorLog, AFailureCodeIsLoggedWithTheEnding) {
  RemoteDoorSys();
  call.host.faults.Fail(SeamOp::OpenFile, 2, 70);  // opening the drop file
  EXPECT_EQ(call.Run(), 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{Logged("Vellorim: Error type: 70  has occurred."),
                                               Logged("Vellorim: Error 70 on the file " + call.root + "/DOOR.SYS"),
                                               Logged("Vellorim: Call ended: error 70.")}));
}

TEST_F(OperatorLog, StartupFailuresAreLoggedWhereverTheLogIsKnown) {
  call.WriteFile("DOOR32.SYS", "2\r\n");
  EXPECT_EQ(call.Run(), 0);
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{
                Logged("Vellorim: Drop file DOOR32.SYS: its lines show none of DOOR.SYS, CALLINFO.BBS, "
                       "DOOR32.SYS (11 lines, comm type 0 to 2, a handle) or DORINFO1.DEF"),
                Logged("Vellorim: Drop file in wrong format."), Logged("Vellorim: Call ended: start-up failure.")}));

  // Without a configuration there is no log file; the host still gets the lines.
  CallHarness bare;
  EXPECT_EQ(bare.Run(), 0);
  ASSERT_EQ(bare.host.log.size(), 3u);
  EXPECT_TRUE(bare.host.log[0].starts_with("| "));
  EXPECT_TRUE(bare.host.log[0].ends_with(" Vellorim: No MIRALCON.CFG in " + bare.root +
                                         " (start the door there, or name the file with --config)"));
  EXPECT_TRUE(bare.host.log[1].ends_with(" Vellorim: Unable to locate configuration file."));
  EXPECT_TRUE(bare.host.log[2].ends_with(" Vellorim: Call ended: start-up failure."));
}

}  // namespace
}  // namespace vellorim::testing
