// The door on a telnet line, driven by a scripted telnet client: exact bytes on the
// client's side for whole calls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <ostream>
#include <string>

#include "e2e/door_process.h"
#include "e2e/telnet_client.h"

namespace vellorim::e2e {
namespace {

using namespace telnet;

constexpr milliseconds kQuick(1000);
constexpr milliseconds kWithGoodbyePause(4000);
// Long enough for a byte that the door would wrongly take as a key to show its effect.
constexpr milliseconds kPauseHolds(300);

const std::string kPrompt = " Enter date in the form MM/DD or press [enter] to quit: ";
const std::string kPause = " [C]ontinue, [S]top, [N]onstop: ";
const std::string kGoodbye = "\r\n\r\n\r\n Returning to main menu.\r\n\r\n";
const std::string kCrNul("\r\0", 2);

std::string Banner(const std::string& line_name) {
  return "\f Welcome, Anna, to Vellorim\r\n\r\n"
         " Vellorim 1.0 for Linux, by the Vellorim developers, featuring\r\n"
         " Vellorim serial kit for Linux 1.0 on " +
         line_name + "\r\n\r\n";
}

std::string Erased(int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += "\b \b";
  return bytes;
}

// July 4th fills more than the caller's page of 10 lines: the pause comes after 1906.
std::string MonthOfJuly() {
  std::string month = "S07041776 Declaration of Independence\r\nB07041872 Calvin Coolidge \xFF\r\n";
  for (int year = 1901; year <= 1908; ++year) month += "B0704" + std::to_string(year) + " Someone\r\n";
  return month;
}

// From the echo of 7/4 and its Enter to the paging prompt; ff is how the entry's 0xFF arrives.
std::string FirstPage(const std::string& ff) {
  std::string page =
      "7/4\r\n\r\n Searching files ... one moment ... \r\n\r\n"
      "\f\r\n Displaying entries for July 4th.\r\n\r\n"
      " Celebrities born on that date ...\r\n    In 1872 Calvin Coolidge " +
      ff + "\r\n";
  for (int year = 1901; year <= 1906; ++year) page += "    In " + std::to_string(year) + " Someone\r\n";
  return page + kPause;
}

const std::string kRestOfDisplay =
    "    In 1907 Someone\r\n    In 1908 Someone\r\n\r\n Events on this day in history ...\r\n"
    "    In 1776 Declaration of Independence\r\n \r\n\r\n" +
    kPrompt;

// The end of a call whose first page of 4 July is shown: C at the paging prompt, the rest of
// the display, the caller's Enter (as the client sends it) at the next date prompt, and the
// door ends with its goodbye. from: where the call's display starts in what was received.
void ContinueThenQuit(TelnetClient& client, Door& door, size_t from, const std::string& enter) {
  client.Send("c");
  ASSERT_TRUE(client.ReadUntil(kRestOfDisplay, kQuick, from));
  client.Send(enter);
  EXPECT_EQ(door.ExitWithin(kWithGoodbyePause), 0);
  client.ReadUntil(kGoodbye, kQuick, from);
}

class TelnetLineCall : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("DOOR.SYS", RemoteDoorSys({{20, ""}, {21, "10"}}));
    dir_.Write("MIRAL.JUL", MonthOfJuly());
  }
  // The door with a TCP connection as its standard input and output, as a board's FOSSIL
  // hands it over.
  std::unique_ptr<Door> StartOnTcp(const std::string& config) {
    dir_.Write("MIRALCON.CFG", "FOSSIL=YES\r\n" + config);
    return std::make_unique<Door>(Launch{.directory = dir_.path,
                                         .env = {{"WCPORTID", "1"}, {"WCIRQID", "0"}},
                                         .stdin_fd = tcp_.door,
                                         .stdout_fd = tcp_.door});
  }
  DoorDirectory dir_;
  SocketLine tcp_{SocketLine::Family::Tcp};
};

enum class LineKind { TcpByDefault, UnixSocketByItsCommands, UnixSocketWithTelnetYes, PseudoTerminalWithTelnetYes };

struct NegotiationCase {
  const char* what;
  LineKind kind;
  std::string door_starts;   // what the door sends before its banner
  std::string door_answers;  // its answers to the client's requests
};

void PrintTo(const NegotiationCase& c, std::ostream* os) { *os << c.what; }

class TelnetNegotiation : public TelnetLineCall, public ::testing::WithParamInterface<NegotiationCase> {};

// The client asks for character mode, types a date with commands in the middle of it and
// CR NUL after it, answers the paging prompt and quits.
TEST_P(TelnetNegotiation, AWholeCallInCharacterMode) {
  const NegotiationCase& c = GetParam();
  SocketLine unix_line;
  Pty pty;
  std::unique_ptr<Door> door;
  int caller = tcp_.caller;
  std::string line_name = "standard input/output";
  if (c.kind == LineKind::TcpByDefault) {
    door = StartOnTcp("");
  } else if (c.kind != LineKind::PseudoTerminalWithTelnetYes) {
    bool yes = c.kind == LineKind::UnixSocketWithTelnetYes;
    dir_.Write("MIRALCON.CFG", yes ? "FOSSIL=YES\r\ntelnet= yes \r\n" : "FOSSIL=YES\r\n");
    door = std::make_unique<Door>(Launch{.directory = dir_.path,
                                         .env = {{"WCPORTID", "1"}, {"WCIRQID", "0"}},
                                         .stdin_fd = unix_line.door,
                                         .stdout_fd = unix_line.door});
    caller = unix_line.caller;
  } else {
    dir_.Write("MIRALCON.CFG", "TELNET=YES\r\n");
    door = std::make_unique<Door>(
        Launch{.directory = dir_.path, .env = {{"WCPORTID", "1"}, {"WCIRQID", "4"}, {"VELLORIM_COM1", pty.name}}});
    caller = pty.far.Get();
    line_name = pty.name;
  }
  TelnetClient client(caller);
  ASSERT_TRUE(client.ReadUntil(c.door_starts + Banner(line_name) + kPrompt));
  client.Send(TelnetClient::CharacterModeRequests() + Command(kWill, kBinary) + Command(kDo, kBinary) +
              Command(kDo, kTimingMark));
  std::string opening = c.door_starts + Banner(line_name) + kPrompt + c.door_answers;
  ASSERT_TRUE(client.ReadUntil(opening));

  std::string naws = Command(kSb, kNaws) + std::string("\0\x50\0\x18", 4) + Command(kSe);
  client.Send("7" + Command(kNop) + "/" + Command(kIp) + Command(kAo) + naws + "4" + Command(kAyt) + kCrNul);
  ASSERT_TRUE(client.ReadUntil(kPause, kQuick, opening.size()));
  EXPECT_TRUE(client.QuietFor(kPauseHolds)) << "the NUL of the Enter answered the paging prompt";
  ContinueThenQuit(client, *door, opening.size(), kCrNul);
  EXPECT_EQ(client.received, opening + FirstPage("\xFF\xFF") + "C" + Erased(33) + kRestOfDisplay + kGoodbye);
}

// A telnet line offers the door's options at its start: a TCP socket and any line with
// TELNET=YES as it opens, a Unix socket (as a telnet listener hands it over) the moment the
// client's first command arrives, before that command is answered. What the client then
// asks for and was offered already needs no answer; options the door does not take
// (terminal type, timing mark) are refused.
const std::string kRefusals = Command(kDont, kTerminalType) + Command(kWont, kTimingMark);
INSTANTIATE_TEST_SUITE_P(
    Lines, TelnetNegotiation,
    ::testing::Values(
        NegotiationCase{"TcpByDefault", LineKind::TcpByDefault, DoorOffers(), kRefusals},
        NegotiationCase{"UnixSocketByItsCommands", LineKind::UnixSocketByItsCommands, "", DoorOffers() + kRefusals},
        NegotiationCase{"UnixSocketWithTelnetYes", LineKind::UnixSocketWithTelnetYes, DoorOffers(), kRefusals},
        NegotiationCase{"PseudoTerminalWithTelnetYes", LineKind::PseudoTerminalWithTelnetYes, DoorOffers(), kRefusals}),
    [](const auto& info) { return std::string(info.param.what); });

struct EnterCase {
  const char* what;
  std::string first;   // what the first write ends with
  std::string second;  // what a later write brings
};

void PrintTo(const EnterCase& c, std::ostream* os) { *os << c.what; }

class TelnetEnter : public TelnetLineCall, public ::testing::WithParamInterface<EnterCase> {};

// Each Enter is one key: it answers the date prompt and the paging prompt still waits; it
// answers the paging prompt and its second byte does not reach the next date prompt.
TEST_P(TelnetEnter, IsOneKeyAtTheDatePromptAndAtThePagingPrompt) {
  const EnterCase& c = GetParam();
  std::unique_ptr<Door> door = StartOnTcp("");
  TelnetClient client(tcp_);
  std::string opening = DoorOffers() + Banner("standard input/output") + kPrompt;
  ASSERT_TRUE(client.ReadUntil(opening));
  ASSERT_TRUE(client.SendSplit("7/4" + c.first, c.second));
  ASSERT_TRUE(client.ReadUntil(kPause, kQuick, opening.size()));
  EXPECT_TRUE(client.QuietFor(kPauseHolds)) << "the Enter's second byte answered the paging prompt";
  ASSERT_TRUE(client.SendSplit(c.first, c.second));
  ASSERT_TRUE(client.ReadUntil(kRestOfDisplay, kQuick, opening.size()));
  ASSERT_TRUE(client.SendSplit(c.first, c.second));
  EXPECT_EQ(door->ExitWithin(kWithGoodbyePause), 0);
  client.ReadUntil(kGoodbye, kQuick, opening.size());
  EXPECT_EQ(client.received, opening + FirstPage("\xFF\xFF") + Erased(32) + kRestOfDisplay + kGoodbye);
}

INSTANTIATE_TEST_SUITE_P(Endings, TelnetEnter,
                         ::testing::Values(EnterCase{"CrLf", "\r\n", ""}, EnterCase{"CrNul", kCrNul, ""},
                                           EnterCase{"BareLf", "\n", ""}, EnterCase{"CrThenLfInALaterRead", "\r", "\n"},
                                           EnterCase{"CrThenNulInALaterRead", "\r", std::string(1, '\0')}),
                         [](const auto& info) { return std::string(info.param.what); });

// The client's side of a call on a TCP line up to the first date prompt.
std::string Opening() { return DoorOffers() + Banner("standard input/output") + kPrompt; }

// Cursor keys, a function key and Esc at the date prompt and at the paging prompt leave no
// trace: nothing echoed, nothing kept, the paging prompt still waits.
TEST_F(TelnetLineCall, EscapeSequencesAreDroppedAtBothPrompts) {
  std::unique_ptr<Door> door = StartOnTcp("");
  TelnetClient client(tcp_);
  std::string opening = Opening();
  ASSERT_TRUE(client.ReadUntil(opening));
  client.Send("\x1b[A7\x1b[D/\x1bOP4\x1b[15;2~\r");
  ASSERT_TRUE(client.ReadUntil(kPause, kQuick, opening.size()));
  client.Send("\x1b[B\x1b[6~");
  ASSERT_TRUE(client.SendSplit("\x1b", ""));  // Esc alone, and the line goes quiet
  EXPECT_TRUE(client.QuietFor(kPauseHolds)) << "an escape sequence answered the paging prompt";
  ContinueThenQuit(client, *door, opening.size(), "\r");
  EXPECT_EQ(client.received, opening + FirstPage("\xFF\xFF") + "C" + Erased(33) + kRestOfDisplay + kGoodbye);
}

// A slow line brings a cursor key's bytes one by one, each well within the quiet time after
// the one before: they still make one key, and no letter of it is echoed.
TEST_F(TelnetLineCall, AnEscapeSequenceArrivingByteByByteIsStillOneKey) {
  std::unique_ptr<Door> door = StartOnTcp("");
  TelnetClient client(tcp_);
  std::string opening = Opening();
  ASSERT_TRUE(client.ReadUntil(opening));
  for (char c : std::string("7\x1b[D/4")) ASSERT_TRUE(client.SendAndWaitTaken(std::string(1, c)));
  client.Send("\r");
  ASSERT_TRUE(client.ReadUntil(kPause, kQuick, opening.size()));
  ContinueThenQuit(client, *door, opening.size(), "\r");
  EXPECT_EQ(client.received, opening + FirstPage("\xFF\xFF") + "C" + Erased(33) + kRestOfDisplay + kGoodbye);
}

// A client that echoes for itself (DONT ECHO, here refusing the door's offer) gets no echo:
// not of the date, not of its Enter, not of the paging answer, which is erased all the same.
TEST_F(TelnetLineCall, DontEchoMeansTheDoorEchoesNothing) {
  std::unique_ptr<Door> door = StartOnTcp("");
  TelnetClient client(tcp_);
  std::string opening = Opening();
  ASSERT_TRUE(client.ReadUntil(opening));
  client.Send(Command(kDont, kEcho) + "7/4\r\n");
  ASSERT_TRUE(client.ReadUntil(kPause, kQuick, opening.size()));
  ContinueThenQuit(client, *door, opening.size(), "\r\n");
  std::string unechoed_page = FirstPage("\xFF\xFF").substr(std::string("7/4\r\n").size());
  EXPECT_EQ(client.received, opening + unechoed_page + Erased(33) + kRestOfDisplay + kGoodbye.substr(2));
}

// 20,000 bytes of terminal type, far past the protocol library's buffer, and the date after
// them: the subnegotiation is thrown away whole and only the date arrives as keys.
TEST_F(TelnetLineCall, AnOverlongSubnegotiationIsThrownAwayWhole) {
  std::unique_ptr<Door> door = StartOnTcp("");
  TelnetClient client(tcp_);
  std::string opening = Opening();
  ASSERT_TRUE(client.ReadUntil(opening));
  client.Send(Command(kSb, kTerminalType) + std::string(20000, 'x') + Command(kSe) + "7/4\r");
  ASSERT_TRUE(client.ReadUntil(kPause, kQuick, opening.size()));
  EXPECT_EQ(client.received, opening + FirstPage("\xFF\xFF"));
  close(tcp_.caller);
  tcp_.caller = -1;
  EXPECT_EQ(door->ExitWithin(kQuick), 0);
}

// TELNET=NO on a TCP socket: 0xFF goes out single, the LF of a CR LF waits as a key of
// its own and answers the paging prompt, and IAC bytes are keys like any other.
TEST_F(TelnetLineCall, TelnetNoKeepsEveryByteAsItIs) {
  std::unique_ptr<Door> door = StartOnTcp("TELNET=no\r\n");
  TelnetClient client(tcp_);
  std::string opening = Banner("standard input/output") + kPrompt;
  ASSERT_TRUE(client.ReadUntil(opening));
  client.Send("7/4\r\n");
  std::string display = FirstPage("\xFF") + "\n" + Erased(33) + kRestOfDisplay;
  ASSERT_TRUE(client.ReadUntil(display, kQuick, opening.size()));
  std::string request = Command(kDo, kEcho);
  client.Send(request + "x\r");
  std::string rejected = request + "x\r\n\r\n " + request + "x << NOT A VALID DATE!\r\n\r\n" + kPrompt;
  ASSERT_TRUE(client.ReadUntil(rejected, kQuick, opening.size() + display.size()));
  EXPECT_EQ(client.received, opening + display + rejected);
  close(tcp_.caller);
  tcp_.caller = -1;
  EXPECT_EQ(door->ExitWithin(kQuick), 0);
}

// A closed connection is a hang-up, on a telnet line as on any other.
TEST_F(TelnetLineCall, AClosedConnectionEndsTheCallAtOnce) {
  std::unique_ptr<Door> door = StartOnTcp("TELNET=YES\r\n");
  TelnetClient client(tcp_);
  ASSERT_TRUE(client.ReadUntil(kPrompt));
  client.Send("7" + Command(kIp));
  close(tcp_.caller);
  tcp_.caller = -1;
  EXPECT_EQ(door->ExitWithin(kQuick), 0);
}

}  // namespace
}  // namespace vellorim::e2e
