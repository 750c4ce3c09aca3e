// The operator's keys on the local console of a real terminal during a remote call.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "e2e/door_process.h"
#include "e2e/tmux_console.h"
#include "support/wait_until.h"

namespace vellorim::e2e {
namespace {

constexpr milliseconds kQuick(2000);
// A remote call pauses two seconds after its goodbye before the door exits.
constexpr milliseconds kGoodbyePause(2000);
const std::string kPrompt = " Enter date in the form MM/DD or press [enter] to quit: ";

// Minutes since midnight of the bar's "authorized until HH:MM"; -1 when the row has none.
int AuthorizedMinute(const std::string& row) {
  std::smatch time;
  if (!std::regex_search(row, time, std::regex("authorized until (\\d\\d):(\\d\\d)"))) return -1;
  return std::stoi(time[1]) * 60 + std::stoi(time[2]);
}

TEST(OperatorKeys, ListTheKeysMoveTheTimeAndEndTheCall) {
  DoorDirectory dir;
  dir.Write("MIRALCON.CFG", "BBSNAME=Test Board\r\nLOGFILE=door.log\r\n");
  dir.Write(
      "DOOR.SYS",
      DoorSys(
          {{1, "COM1:"}, {2, "19200"}, {3, "8"}, {5, "19200"}, {10, "Anna Smith"}, {15, "50"}, {19, "60"}, {21, "0"}}));
  Pty line;
  TmuxConsole console(dir.path, {"WCPORTID=1", "WCIRQID=4", "VELLORIM_COM1=" + line.name}, DoorBinary());
  ASSERT_TRUE(line.ReadUntil(kPrompt));
  ASSERT_TRUE(console.WaitFor("Security:  50"));
  int start = AuthorizedMinute(console.Rows()[24]);
  ASSERT_GE(start, 0) << console.Rows()[24];

  console.Type("F1");
  ASSERT_TRUE(console.WaitFor("Operator keys:  Alt-H ends the call   F1 shows these keys"));
  EXPECT_EQ(console.Rows()[24], "    Up gives the caller a minute more   Down a minute less");
  ASSERT_TRUE(console.WaitFor("Security:  50", milliseconds(5000)));  // the bar comes back

  console.Type("Up Up Down x");
  testing::WaitUntil([&] { return AuthorizedMinute(console.Rows()[24]) != start; }, kGetsThere);
  EXPECT_EQ(AuthorizedMinute(console.Rows()[24]), (start + 1) % 1440) << console.Rows()[24];

  size_t prompt_at = line.Received().rfind(kPrompt);
  console.Type("M-h");
  ASSERT_TRUE(line.ReadUntil("menu.\r\n\r\n", kQuick, prompt_at));
  EXPECT_EQ(console.ExitCode(kGoodbyePause + kQuick), 0);
  // No local key reached the caller: after the prompt only the goodbye.
  EXPECT_EQ(line.Received().substr(prompt_at), kPrompt + "\r\n Returning to main menu.\r\n\r\n");
  std::ifstream log(dir.path + "/door.log");
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("Vellorim: Call of Anna Smith ended: by the operator.\n"), std::string::npos) << text.str();
  bool shown = false;
  for (const std::string& row : console.Rows()) shown = shown || row == " Call ended by the operator.";
  EXPECT_TRUE(shown) << ::testing::PrintToString(console.Rows());
}

}  // namespace
}  // namespace vellorim::e2e
