// Reading the three drop-file layouts and normalising what other steps test.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "caller/read_drop_file.h"
#include "support/call_harness.h"

namespace vellorim::testing {
namespace {

// These tests write a drop file into a scratch door directory, have it read, and check the caller
// fields that come out. ReadFrom is the usual path: it sets up and installs a fresh harness,
// writes the bytes, clears the global Caller, checks the result of ReadDropFile and hands back a
// copy. Clearing matters because Caller is shared, so a field the reader leaves alone would
// otherwise keep the value of an earlier read. Failures that end a call are tested with a whole
// Run and its screen text instead. Door32Sys and Dorinfo build a complete file in which a case
// replaces just the lines it is about.
CallerInfo ReadFrom(const std::string& name, const std::string& bytes,
                    StartupFailureKind outcome = StartupFailureKind::None) {
  CallHarness call;
  call.Install();
  call.WriteFile(name, bytes);
  Caller = CallerInfo{};
  EXPECT_EQ(ReadDropFile(name), outcome);
  return Caller;
}

TEST(ReadDropFile, EmptyFileOfEitherLayoutGivesEmptyFieldsAndARemoteCall) {
  for (const char* name : {"DOOR.SYS", "CALLINFO.BBS"}) {
    SCOPED_TRACE(name);
    // A file without a single line is still a successful read, since ReadFrom expects None here.
    // The empty port line is not COM0:, which is why the call counts as remote.
    CallerInfo caller = ReadFrom(name, "");
    EXPECT_EQ(caller.FullName, "");
    EXPECT_EQ(caller.PageLength, 0);
    EXPECT_EQ(caller.MinutesRemaining, 0);
    EXPECT_EQ(caller.Parity, 0);
    EXPECT_EQ(caller.PortMode, "REMOTE");
    EXPECT_EQ(caller.PortName, "");
    EXPECT_EQ(caller.AuthorizedUntil, "");
  }
}

TEST(ReadDropFile, DoorSysLayoutOfAFullFile) {
  // A real DOOR.SYS has 52 lines; line 34 holds nothing this layout reads.
  CallerInfo caller = ReadFrom("DOOR.SYS", DropFileLines({{1, "COM2:"},
                                                          {2, "19200"},
                                                          {3, "7"},
                                                          {5, "38400"},
                                                          {10, "Anna Smith"},
                                                          {15, "100"},
                                                          {19, "45"},
                                                          {20, "GR"},
                                                          {21, "23"},
                                                          {34, "01-01-99 10:00"}},
                                                         52));
  EXPECT_EQ(caller.PortMode, "REMOTE");
  EXPECT_EQ(caller.PortName, "COM2");
  EXPECT_EQ(caller.ConnectSpeed, "19200");
  EXPECT_EQ(caller.DataBits, 7);
  EXPECT_EQ(caller.Parity, 2);
  EXPECT_EQ(caller.PortSpeed, "38400");
  EXPECT_EQ(caller.FullName, "Anna Smith");
  EXPECT_EQ(caller.SecurityLevel, 100);
  EXPECT_EQ(caller.MinutesRemaining, 45);
  EXPECT_EQ(caller.GraphicsMode, "COLOR");
  EXPECT_EQ(caller.PageLength, 23);
  EXPECT_EQ(caller.AuthorizedUntil, "");
}

TEST(ReadDropFile, CallinfoLayoutKeepsLine34) {
  CallerInfo caller = ReadFrom("CALLINFO.BBS", DropFileLines({{1, "Bo Lind"},
                                                              {2, "5"},
                                                              {4, "20"},
                                                              {5, "60"},
                                                              {6, "RIP"},
                                                              {23, "24"},
                                                              {27, "8"},
                                                              {28, "COM0:"},
                                                              {29, "COM1:"},
                                                              {31, "2400"},
                                                              {34, "12-31-24 23:50"}},
                                                             36));
  EXPECT_EQ(caller.FullName, "Bo Lind");
  EXPECT_EQ(caller.ConnectSpeed, "38400");
  EXPECT_EQ(caller.SecurityLevel, 20);
  EXPECT_EQ(caller.MinutesRemaining, 60);
  EXPECT_EQ(caller.GraphicsMode, "COLOR");
  EXPECT_EQ(caller.PageLength, 24);
  EXPECT_EQ(caller.DataBits, 8);
  EXPECT_EQ(caller.Parity, 0);
  EXPECT_EQ(caller.PortMode, "LOCAL");  // line 28 decides the mode, line 29 gives the name
  EXPECT_EQ(caller.PortName, "COM1");
  EXPECT_EQ(caller.PortSpeed, "2400");
  EXPECT_EQ(caller.AuthorizedUntil, "12-31-24 23:50");
}

TEST(ReadDropFile, OnlyTheFirst36LinesAndNothingAfterACtrlZAreRead) {
  std::string lines = DropFileLines({{1, "COM0:"}, {9, "x"}}, 9);
  CallerInfo caller = ReadFrom("DOOR.SYS", lines +
                                               "\x1a"
                                               "Anna\r\n");
  EXPECT_EQ(caller.PortMode, "LOCAL");
  EXPECT_EQ(caller.FullName, "");
  // Lone LF line ends, as a file edited on Linux has them.
  caller = ReadFrom("DOOR.SYS", "COM0:\n3\n7\n\n\n\n\n\n\nAnna Smith\n");
  EXPECT_EQ(caller.FullName, "Anna Smith");
  EXPECT_EQ(caller.ConnectSpeed, "9600");
  EXPECT_EQ(caller.Parity, 2);
}

// One line of DOOR.SYS and the field it gives after normalisation.
struct LineCase {
  int line;
  std::string text;
  std::string field;  // the field, as text
};

std::string FieldOf(const CallerInfo& caller, int line) {
  switch (line) {
    case 1: return caller.PortMode + " " + caller.PortName;
    case 2: return caller.ConnectSpeed;
    case 3: return std::to_string(caller.DataBits) + " parity " + std::to_string(caller.Parity);
    case 20: return caller.GraphicsMode;
    case 21: return std::to_string(caller.PageLength);
    // A case for a line not listed above would be compared with an empty text, so a new line
    // number needs its own entry here.
    default: return "";
  }
}

class DoorSysLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(DoorSysLine, IsNormalised) {
  const LineCase& c = GetParam();
  // The file gets text on this one line alone, so the field can't be influenced by another line's
  // content.
  EXPECT_EQ(FieldOf(ReadFrom("DOOR.SYS", DropFileLines({{c.line, c.text}}, 52)), c.line), c.field)
      << "line " << c.line << " \"" << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DoorSysLine,
    ::testing::Values(
        LineCase{1, "COM0:", "LOCAL COM0"}, LineCase{1, "com0:", "REMOTE com0"}, LineCase{1, "COM0", "REMOTE COM0"},
        LineCase{1, " COM0:", "REMOTE  COM"}, LineCase{1, "COM0: ", "REMOTE COM0"}, LineCase{1, "COM1:", "REMOTE COM1"},
        LineCase{1, "CO", "REMOTE CO"}, LineCase{2, "0", "2400"}, LineCase{2, "1", "300"}, LineCase{2, "2", "1200"},
        LineCase{2, "3", "9600"}, LineCase{2, "4", "19200"}, LineCase{2, "5", "38400"}, LineCase{2, "6", "6"},
        LineCase{2, "2400", "2400"}, LineCase{2, " 3", " 3"}, LineCase{2, "3 ", "3 "}, LineCase{2, "", ""},
        LineCase{3, "7", "7 parity 2"}, LineCase{3, "8", "8 parity 0"}, LineCase{3, "6.6", "7 parity 2"},
        LineCase{3, " 7 bits", "7 parity 2"}, LineCase{3, "7.5", "8 parity 0"}, LineCase{3, "N", "0 parity 0"},
        LineCase{3, "32767", "32767 parity 0"}, LineCase{3, "-32768", "-32768 parity 0"}, LineCase{20, "GR", "COLOR"},
        LineCase{20, "RIP", "COLOR"}, LineCase{20, "ANSI-GR", "COLOR"}, LineCase{20, "NORIPS", "COLOR"},
        LineCase{20, "gr", "gr"}, LineCase{20, "rip", "rip"}, LineCase{20, "COLOR", "COLOR"}, LineCase{20, "NG", "NG"},
        LineCase{20, "", ""}, LineCase{21, "23", "23"}, LineCase{21, "2.5", "2"}, LineCase{21, "&H10", "16"},
        LineCase{21, "none", "0"}, LineCase{21, "-1", "-1"}));

// Data bits have the range of a signed 16-bit number: 32767 is accepted in the line cases above,
// and 32768 is the first value beyond it.
TEST(ReadDropFile, DataBitsBeyondAWordEndTheCallAsAnOverflow) {
  CallHarness call;
  call.WriteFile("MIRALCON.CFG", "BBSNAME=Test Board\r\n");
  call.WriteFile("DOOR.SYS", DropFileLines({{1, "COM0:"}, {3, "32768"}}, 52));
  // The exit code is 0 even for a call that ends on an error, so only the screen text shows which
  // failure it was.
  EXPECT_EQ(call.Run(), 0);
  EXPECT_EQ(call.ScreenText(), "Error type: 6  has occurred.\n\n Returning to main menu.\n");
}

TEST(ReadDropFile, ADirectoryInPlaceOfTheFileEndsTheCallWithItsFailureCode) {
  CallHarness call;
  call.WriteFile("MIRALCON.CFG", "BBSNAME=Test Board\r\n");
  // The name exists but can't be read as a file, which must end the call and not pass for an empty
  // drop file.
  call.MakeDirectory("DOOR.SYS");
  EXPECT_EQ(call.Run(), 0);
  EXPECT_EQ(call.ScreenText(), "Error type: 75  has occurred.\n\n Returning to main menu.\n");
}

// A DOOR32.SYS of eleven lines as a board writes it, with some lines replaced.
std::string Door32Sys(const std::map<int, std::string>& changes = {}) {
  std::map<int, std::string> lines = {{1, "2"},  {2, "7"},          {3, "115200"}, {4, "Mystic 1.12"},
                                      {5, "12"}, {6, "Anna Smith"}, {7, "anna"},   {8, "50"},
                                      {9, "60"}, {10, "1"},         {11, "3"}};
  for (const auto& [number, text] : changes) lines[number] = text;
  return DropFileLines(lines, 11);
}

TEST(ReadDropFile, Door32SysOfATelnetCall) {
  // The lower-case name shows that the layout is found whatever the case of the file name.
  CallerInfo caller = ReadFrom("door32.sys", Door32Sys());
  EXPECT_EQ(caller.CommHandle, 7);
  EXPECT_EQ(caller.PortMode, "REMOTE");
  // This layout has no port line; the name comes from the comm type, here 2.
  EXPECT_EQ(caller.PortName, "Telnet");
  EXPECT_EQ(caller.ConnectSpeed, "115200");
  EXPECT_EQ(caller.PortSpeed, "115200");
  EXPECT_EQ(caller.FullName, "Anna Smith");  // the real name, not the alias
  EXPECT_EQ(caller.SecurityLevel, 50);
  EXPECT_EQ(caller.MinutesRemaining, 60);
  EXPECT_EQ(caller.GraphicsMode, "COLOR");
  EXPECT_EQ(caller.NodeNumber, 3);
  // None of the eleven lines gives a page length, so it is set to 23.
  EXPECT_EQ(caller.PageLength, 23);
  EXPECT_EQ(caller.AuthorizedUntil, "");
}

TEST(ReadDropFile, Door32SysCommTypeAndEmulation) {
  struct Case {
    std::map<int, std::string> changes;
    const char* port_mode;
    const char* port_name;
    int handle;
    const char* graphics_mode;
  };
  const std::vector<Case> cases = {
      {{{1, "0"}, {2, "0"}}, "LOCAL", "Local", -1, "COLOR"},
      {{{1, "0"}, {2, ""}}, "LOCAL", "Local", -1, "COLOR"},  // a local call needs no handle
      {{{1, "1"}, {2, "4"}, {10, "0"}}, "REMOTE", "Serial", 4, ""},
      {{{10, "2"}}, "REMOTE", "Telnet", 7, "COLOR"},  // Avatar, RIP and the rest take colour too
      {{{10, "4"}}, "REMOTE", "Telnet", 7, "COLOR"},
      {{{2, " 0 "}}, "REMOTE", "Telnet", 0, "COLOR"},
  };
  for (const Case& c : cases) {
    CallerInfo caller = ReadFrom("DOOR32.SYS", Door32Sys(c.changes));
    SCOPED_TRACE(caller.PortName);
    EXPECT_EQ(caller.PortMode, c.port_mode);
    EXPECT_EQ(caller.PortName, c.port_name);
    EXPECT_EQ(caller.CommHandle, c.handle);
    EXPECT_EQ(caller.GraphicsMode, c.graphics_mode);
  }
}

// Unlike DOOR.SYS, where missing lines read as empty, this layout needs all eleven lines, a comm
// type of 0, 1 or 2 and, for a remote call, a whole handle that is not negative and fits an int.
TEST(ReadDropFile, Door32SysWithALineMissingOrUntellableIsInWrongFormat) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"ten lines", DropFileLines({{1, "2"}, {2, "7"}, {6, "Anna"}}, 10)},
      {"empty", ""},
      {"comm type 3", Door32Sys({{1, "3"}})},
      {"comm type empty", Door32Sys({{1, ""}})},
      {"comm type a word", Door32Sys({{1, "telnet"}})},
      {"no handle", Door32Sys({{2, ""}})},
      {"negative handle", Door32Sys({{2, "-1"}})},
      {"handle with a fraction", Door32Sys({{2, "7.5"}})},
      {"handle beyond any descriptor", Door32Sys({{2, "99999999999"}})},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    ReadFrom("DOOR32.SYS", bytes, StartupFailureKind::DropFileWrongFormat);
  }
}

TEST(ReadDropFile, DoorSysLine4IsTheNode) {
  EXPECT_EQ(ReadFrom("DOOR.SYS", DropFileLines({{4, "12"}}, 52)).NodeNumber, 12);
  EXPECT_EQ(ReadFrom("CALLINFO.BBS", DropFileLines({{4, "12"}}, 36)).NodeNumber, 0);
}

// A DORINFO1.DEF of 13 lines: the board, the sysop's names, the port, the speed line, the
// networked flag, the caller's names, the location, graphics, security, minutes, FOSSIL.
std::string Dorinfo(const std::map<int, std::string>& changes) {
  std::map<int, std::string> lines = {
      {1, "Test Board"}, {2, "SYS"}, {3, "OP"},    {4, "COM2"},        {5, "19200 BAUD,N,8,1"},
      {6, "0"},          {7, "BOB"}, {8, "JONES"}, {9, "Springfield"}, {10, "1"},
      {11, "30"},        {12, "45"}, {13, "-1"}};
  for (const auto& [line, text] : changes) lines[line] = text;
  return DropFileLines(lines, 13);
}

TEST(ReadDropFile, DorinfoLayout) {
  struct Case {
    const char* what;
    std::string name;
    std::map<int, std::string> changes;
    std::string port_mode, port_name, speed, full_name, graphics;
    int data_bits, parity, security, minutes;
  };
  const std::vector<Case> cases = {
      {"a remote call", "DORINFO1.DEF", {}, "REMOTE", "COM2", "19200", "BOB JONES", "COLOR", 8, 0, 30, 45},
      {"a local call, in any case, no colour",
       "dorinfo1.def",
       {{4, "com0"}, {5, "0 BAUD,N,8,1"}, {10, "0"}},
       "LOCAL",
       "COM0",
       "0",
       "BOB JONES",
       "",
       8,
       0,
       30,
       45},
      {"the node's file, seven data bits, graphics 2",
       "DORINFO4.DEF",
       {{5, "2400 BAUD,E,7,1"}, {10, "2"}},
       "REMOTE",
       "COM2",
       "2400",
       "BOB JONES",
       "COLOR",
       7,
       2,
       30,
       45},
      {"a caller with one name and blanks around it",
       "DORINFO1.DEF",
       {{7, " BOB "}, {8, ""}},
       "REMOTE",
       "COM2",
       "19200",
       "BOB",
       "COLOR",
       8,
       0,
       30,
       45},
      {"a speed line without the settings",
       "DORINFO1.DEF",
       {{5, "38400"}},
       "REMOTE",
       "COM2",
       "38400",
       "BOB JONES",
       "COLOR",
       8,
       0,
       30,
       45},
      {"numbers that are not numbers",
       "DORINFO1.DEF",
       {{10, "x"}, {11, "high"}, {12, ""}},
       "REMOTE",
       "COM2",
       "19200",
       "BOB JONES",
       "",
       8,
       0,
       0,
       0},
      {"told by its content under a name of its own",
       "node4.inf",
       {},
       "REMOTE",
       "COM2",
       "19200",
       "BOB JONES",
       "COLOR",
       8,
       0,
       30,
       45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CallerInfo caller = ReadFrom(c.name, Dorinfo(c.changes));
    EXPECT_EQ(Call.DropFileName, "DORINFO1.DEF");
    EXPECT_EQ(caller.PortMode, c.port_mode);
    EXPECT_EQ(caller.PortName, c.port_name);
    EXPECT_EQ(caller.ConnectSpeed, c.speed);
    EXPECT_EQ(caller.PortSpeed, c.speed);
    EXPECT_EQ(caller.FullName, c.full_name);
    EXPECT_EQ(caller.GraphicsMode, c.graphics);
    EXPECT_EQ(caller.DataBits, c.data_bits);
    EXPECT_EQ(caller.Parity, c.parity);
    EXPECT_EQ(caller.SecurityLevel, c.security);
    EXPECT_EQ(caller.MinutesRemaining, c.minutes);
    EXPECT_EQ(caller.PageLength, 23);
  }
}

// A short or empty DORINFO1.DEF reads as empty lines: a remote call without a name, as an
// empty DOOR.SYS does; under a name of its own such a file cannot be told at all.
TEST(ReadDropFile, DorinfoCutShort) {
  CallerInfo caller = ReadFrom("DORINFO1.DEF", "Test Board\r\nSYS\r\n");
  EXPECT_EQ(caller.PortMode, "REMOTE");
  EXPECT_EQ(caller.FullName, "");
  // Without a speed line the data bits fall back to 8, just as when the line lacks its settings.
  EXPECT_EQ(caller.DataBits, 8);
  ReadFrom("node4.inf", "Test Board\r\nSYS\r\n", StartupFailureKind::DropFileWrongFormat);
  ReadFrom("node4.inf", Dorinfo({{5, "19200,N,8,1"}}), StartupFailureKind::DropFileWrongFormat);
}

}  // namespace
}  // namespace vellorim::testing
