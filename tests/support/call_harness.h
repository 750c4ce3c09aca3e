// Runs whole calls in-process: RunDoor on a temporary door directory with the fake host and
// the fake kit, giving what the caller received, the local screen and the exit code.
//
//   CallHarness call;
//   call.WriteFile("MIRALCON.CFG", "BBSNAME=Test Board\r\n");
//   call.WriteFile("DOOR.SYS", DoorSys({{1, "COM1:"}, {10, "Anna Smith"}}));
//   call.kit.chunks = {"7/4\r", "\r"};
//   EXPECT_EQ(call.Run(), 0);
//   EXPECT_EQ(call.Sent(), "...");          // the caller's bytes
//   EXPECT_EQ(call.ScreenRow(24), "...");   // the local screen, row by row
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/fake_host.h"
#include "support/fake_kit.h"

namespace vellorim::testing {

class CallHarness {
 public:
  CallHarness();
  ~CallHarness();
  CallHarness(const CallHarness&) = delete;
  CallHarness& operator=(const CallHarness&) = delete;

  // Files and directories in the door's directory (paths relative to it, '/' between).
  void WriteFile(const std::string& path, std::string_view bytes);
  void MakeDirectory(const std::string& path);

  // Installs the fakes and runs the call to its end; gives the exit code. The argument is
  // the drop file's path as a board passes it.
  int Run(const std::string& drop_file_argument = "");
  // The same with a whole command line (after the program name).
  int Run(const std::vector<std::string>& arguments);
  // Installs the fakes and puts the records back as at the start of a call, for tests of
  // single operations.
  void Install();

  const std::string& Sent() const { return kit.sent; }
  std::string ScreenRow(int row) const;  // without trailing blanks
  // The rows of the local screen without trailing blanks, ending with the last non-empty row.
  std::string ScreenText() const;

  std::string root;
  FakeHost host;
  FakeKit kit;
};

// What a colour caller receives of the character-set probe before the welcome, when the
// terminal answers at once (FakeKit's cursor_report): "é", the cursor request, the erase.
inline const std::string kProbeSent = "\r\xC3\xA9\x1b[6n\r\x1b[K\r";
// A colour caller's screen clear, and the default attributes a colour call ends with.
inline const std::string kColorClear = "\f\x1b[H\x1b[2J";
inline const std::string kColorReset = "\x1b[0m";

// A drop file of `count` CR LF lines, empty except those given (numbered from 1).
std::string DropFileLines(const std::map<int, std::string>& lines, int count);

// The DOOR.SYS of the in-process calls' usual caller: Anna Smith on COM2, security level 100,
// 30 minutes left, colour (GR), pages of 5 lines; `changes` replaces or adds lines.
std::string PortDoorSys(const std::map<int, std::string>& changes = {});

// The CR LF lines of a file, joined.
std::string CrLfLines(std::initializer_list<std::string_view> lines);

}  // namespace vellorim::testing
