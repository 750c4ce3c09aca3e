// The caller's character set on the real door: a scripted terminal on a TCP line (telnet)
// answers the door's cursor-position probe as a UTF-8 terminal, as a code-page 437 one, or
// not at all, and gets the entries of a UTF-8 or a code-page 437 file byte for byte; the
// operator's console (tmux) shows the same glyphs from either kind of file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/door_process.h"
#include "e2e/telnet_client.h"
#include "e2e/tmux_console.h"
#include "support/caller_window.h"

namespace vellorim::e2e {
namespace {

using std::chrono::steady_clock;

constexpr milliseconds kWithGoodbyePause(4000);

const std::string kW = "\x1b[1;37;40m", kC = "\x1b[1;36;40m", kY = "\x1b[1;33;40m";
const std::string kPrompt = " Enter date in the form MM/DD or press [enter] to quit: ";
const std::string kProbe = "\r\xC3\xA9\x1b[6n";
const std::string kProbeErased = "\r\x1b[K\r";

enum class Kind { Cp437, Utf8 };

// The words of the entries, as each kind of file holds them and as a caller of each kind
// gets them: ř has no code-page 437 byte, so a code-page 437 file spells it r, and so does
// the door for a code-page 437 caller.
struct Word {
  std::string ascii, utf8, cp437;
};
const std::vector<Word> kWords = {{"Dia",
                                   "D\xC3\xAD"
                                   "a",
                                   "D\xA1"
                                   "a"},
                                  {"Medico",
                                   "M\xC3\xA9"
                                   "dico",
                                   "M\x82"
                                   "dico"},
                                  {"Penaloza",
                                   "Pe\xC3\xB1"
                                   "aloza",
                                   "Pe\xA4"
                                   "aloza"},
                                  {"Godel",
                                   "G\xC3\xB6"
                                   "del",
                                   "G\x94"
                                   "del"},
                                  {"Dvorak", "Dvo\xC5\x99\xC3\xA1k", "Dvor\xA0k"}};

// An ASCII text with its words spelled as a file of one kind holds them (caller: none) or as
// a caller of one kind gets them from that file.
std::string Spelled(std::string text, Kind file, std::optional<Kind> caller = std::nullopt) {
  for (const Word& word : kWords) {
    std::string spelling = word.utf8;
    if (caller.value_or(file) == Kind::Cp437) {
      spelling = word.cp437;
    } else if (file == Kind::Cp437 && word.ascii == "Dvorak") {
      spelling = "Dvor\xC3\xA1k";
    }
    for (size_t at = text.find(word.ascii); at != std::string::npos; at = text.find(word.ascii, at + 1)) {
      text.replace(at, word.ascii.size(), spelling);
    }
  }
  return text;
}

// The glyphs of the code-page 437 bytes of the words, in UTF-8.
std::string Cp437AsUtf8(std::string text) {
  const std::vector<std::pair<std::string, std::string>> glyphs = {
      {"\xA1", "\xC3\xAD"}, {"\x82", "\xC3\xA9"}, {"\xA4", "\xC3\xB1"}, {"\x94", "\xC3\xB6"}, {"\xA0", "\xC3\xA1"}};
  std::string shown;
  for (char c : text) {
    std::string byte(1, c);
    for (const auto& [cp437, utf8] : glyphs) {
      if (byte == cp437) byte = utf8;
    }
    shown += byte;
  }
  return shown;
}

const std::string kLongEntry =
    "Dia del Medico en Penaloza, con Godel y Dvorak: Dia del Medico en Penaloza, con "
    "Godel y Dvorak: Dia del Medico en Penaloza, con Godel y Dvorak:";
// Where its ASCII twin breaks: at the rightmost blank in columns 13 to 79.
const std::vector<std::string> kLongEntryLines = {
    "    In 1900 Dia del Medico en Penaloza, con Godel y Dvorak: Dia del Medico en",
    "             Penaloza, con Godel y Dvorak: Dia del Medico en Penaloza, con", "             Godel y Dvorak:"};

std::string MonthFile(Kind kind) { return Spelled("B07041900 " + kLongEntry + "\r\nB07041906 Kurt Godel\r\n", kind); }

// The terminal's part in the probe.
enum class Answer { OneCell, TwoCells, None };

struct CharsetCase {
  const char* what;
  Answer answer;
  Kind file;
  Kind caller;  // the character set the door is to choose
};

void PrintTo(const CharsetCase& c, std::ostream* os) { *os << c.what; }

class CharsetCall : public ::testing::TestWithParam<CharsetCase> {
 protected:
  void SetUp() override {
    dir_.Write("MIRALCON.CFG", "FOSSIL=YES\r\nBBSNAME=Test Board\r\nLOGFILE=door.log\r\n");
    dir_.Write("DOOR.SYS", RemoteDoorSys());
  }
  DoorDirectory dir_;
  SocketLine tcp_{SocketLine::Family::Tcp};
};

// What the caller receives from the banner to the prompt after the display of 7/4.
std::string CallAfterProbe(const CharsetCase& c) {
  std::string clear = "\f\x1b[H\x1b[2J";  // a colour caller's, in either set
  std::string display = kY + " Celebrities born on that date ...\r\n";
  for (const std::string& line : kLongEntryLines) display += kC + Spelled(line, c.file, c.caller) + "\r\n";
  display += kC + Spelled("    In 1906 Kurt Godel", c.file, c.caller) + "\r\n\r\n" + kC + " \r\n\r\n";
  return clear + kW + " Welcome, Anna, to Vellorim\r\n\r\n" + kC +
         " Vellorim 1.0 for Linux, by the Vellorim developers, featuring\r\n" + kC +
         " Vellorim serial kit for Linux 1.0 on standard input/output\r\n\r\n" + kY + kPrompt + kC + "7/4\r\n\r\n" +
         kY + " Searching files ... one moment ... \r\n\r\n" + clear + "\r\n" + kY +
         " Displaying entries for July 4th.\r\n\r\n" + display + kY + kPrompt + kC + "\r\n\r\n\r\n" + kY +
         " Returning to main menu.\r\n\r\n\x1b[0m";
}

TEST_P(CharsetCall, TheCallerGetsTheEntriesInTheCharacterSetTheProbeFound) {
  const CharsetCase& c = GetParam();
  dir_.Write("MIRAL.JUL", MonthFile(c.file));
  Door door(Launch{.directory = dir_.path,
                   .env = {{"WCPORTID", "1"}, {"WCIRQID", "0"}},
                   .stdin_fd = tcp_.door,
                   .stdout_fd = tcp_.door});
  TelnetClient client(tcp_);
  ASSERT_TRUE(client.ReadUntil(kProbe));
  steady_clock::time_point asked = steady_clock::now();
  // The caller types a date before the answer comes: the date prompt's flush drops it, as it
  // drops any key typed before the prompt.
  if (c.answer == Answer::OneCell) client.Send("1/1\x1b[3;2R");
  if (c.answer == Answer::TwoCells) client.Send("\x1b[3;3R");
  ASSERT_TRUE(client.ReadUntil(kPrompt));  // within 3 seconds: a silent terminal holds nothing up
  if (c.answer == Answer::None) {
    EXPECT_GE(steady_clock::now() - asked, milliseconds(700));
  }
  client.Send("7/4\r");
  ASSERT_TRUE(client.ReadUntil(kPrompt, milliseconds(3000), client.received.find(kPrompt) + kPrompt.size()));
  client.Send("\r");
  EXPECT_EQ(door.ExitWithin(kWithGoodbyePause), 0);
  client.ReadUntil(" Returning to main menu.\r\n\r\n\x1b[0m", milliseconds(1000));
  EXPECT_EQ(client.received, telnet::DoorOffers() + kProbe + kProbeErased + CallAfterProbe(c));
  int log_fd = open((dir_.path + "/door.log").c_str(), O_RDONLY | O_CLOEXEC);
  std::string log = ReadToEnd(log_fd);
  close(log_fd);
  std::string started = std::string("Call of Anna Smith started (DOOR.SYS, ") +
                        (c.caller == Kind::Utf8 ? "UTF-8" : "CP437") + ") from 127.0.0.1:";
  EXPECT_NE(log.find(started), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, CharsetCall,
    ::testing::Values(CharsetCase{"Utf8TerminalUtf8File", Answer::OneCell, Kind::Utf8, Kind::Utf8},
                      CharsetCase{"Utf8TerminalCp437File", Answer::OneCell, Kind::Cp437, Kind::Utf8},
                      CharsetCase{"Cp437TerminalUtf8File", Answer::TwoCells, Kind::Utf8, Kind::Cp437},
                      CharsetCase{"Cp437TerminalCp437File", Answer::TwoCells, Kind::Cp437, Kind::Cp437},
                      CharsetCase{"SilentTerminalUtf8File", Answer::None, Kind::Utf8, Kind::Cp437}),
    [](const auto& info) { return std::string(info.param.what); });

// The probe on the lines that are no telnet: a pseudo-terminal (an SSH caller's, or a serial
// caller's behind a terminal server) and a socket pair. A terminal that answers is taken at
// its word; one that is silent, or whose cooked tty echoes its answer instead of sending it,
// is code page 437, and the probe's trace is gone from its screen before the welcome.
TEST(ProbeOnEveryLine, TheTerminalOfAnyColorLineIsAsked) {
  enum class Reply { Utf8, Cp437, Silent, Echoed };
  const struct {
    Reply reply;
    const char* answer;  // what reaches the door
    const char* shown;   // what the terminal puts on its screen after the probe
    const char* chosen;
  } replies[] = {{Reply::Utf8, "\x1b[1;2R", "", "UTF-8"},
                 {Reply::Cp437, "\x1b[1;3R", "", "CP437"},
                 {Reply::Silent, "", "", "CP437"},
                 {Reply::Echoed, "", "^[[1;3R", "CP437"}};
  for (bool socket : {false, true}) {
    for (const auto& r : replies) {
      SCOPED_TRACE(::testing::Message() << (socket ? "socket pair " : "pseudo-terminal ") << r.chosen << " "
                                        << static_cast<int>(r.reply));
      DoorDirectory dir;
      dir.Write("MIRALCON.CFG",
                std::string(socket ? "FOSSIL=YES\r\n" : "") + "BBSNAME=Test Board\r\nLOGFILE=door.log\r\n");
      dir.Write("DOOR.SYS", RemoteDoorSys());
      std::optional<SocketLine> pair;
      std::optional<Pty> pty;
      std::optional<Door> door;
      if (socket) {
        pair.emplace();
        door.emplace(Launch{dir.path, {{"WCPORTID", "1"}, {"WCIRQID", "0"}}, pair->door, pair->door, {}});
      } else {
        pty.emplace();
        door.emplace(Launch{dir.path, {{"WCPORTID", "1"}, {"WCIRQID", "4"}, {"VELLORIM_COM1", pty->name}}, -1, -1, {}});
      }
      auto read_until = [&](std::string_view text) { return socket ? pair->ReadUntil(text) : pty->ReadUntil(text); };
      auto received = [&] { return socket ? pair->received : pty->Received(); };
      auto send = [&](std::string_view bytes) { socket ? pair->Send(bytes) : pty->Send(bytes); };
      ASSERT_TRUE(read_until(kProbe));
      send(r.answer);
      ASSERT_TRUE(read_until(kPrompt));
      std::string bytes = received();
      if (socket) {
        close(pair->caller);
        pair->caller = -1;
      } else {
        pty->HangUp();
      }
      EXPECT_EQ(door->ExitWithin(kWithGoodbyePause), 0);
      ASSERT_TRUE(bytes.starts_with(kProbe)) << bytes;
      testing::CallerWindow window(24, 80);
      window.Take(kProbe);
      window.Take(r.shown);
      size_t clear = bytes.find('\f');
      ASSERT_NE(clear, std::string::npos);
      window.Take(std::string_view(bytes).substr(kProbe.size(), clear - kProbe.size()));
      EXPECT_EQ(window.Rows()[0], "");
      EXPECT_EQ(bytes.substr(kProbe.size(), clear - kProbe.size()), kProbeErased);
      int log_fd = open((dir.path + "/door.log").c_str(), O_RDONLY | O_CLOEXEC);
      std::string log = ReadToEnd(log_fd);
      close(log_fd);
      EXPECT_NE(log.find(std::string("Call of Anna Smith started (DOOR.SYS, ") + r.chosen + ")"), std::string::npos)
          << log;
    }
  }
}

struct ConsoleCase {
  Kind file;
  std::string config;  // what MIRALCON.CFG adds
  Kind caller;         // the character set the local call takes
};

// The operator's console shows, in a local call, the glyphs a caller of the call's character
// set gets from either kind of file: code page 437 by default (ř without its accent), and
// with CHARSET=UTF-8 every character, a wide one in two cells.
TEST(CharsetConsole, TheLocalScreenShowsTheGlyphsOfEitherKindOfFile) {
  const ConsoleCase cases[] = {
      {Kind::Utf8, "", Kind::Cp437}, {Kind::Cp437, "", Kind::Cp437}, {Kind::Utf8, "CHARSET=UTF-8\r\n", Kind::Utf8}};
  const std::string wide = "S07041950 \xE4\xB8\xAD\xE6\x96\x87 in two cells each\r\n";
  for (const ConsoleCase& c : cases) {
    DoorDirectory dir;
    dir.Write("MIRALCON.CFG", "BBSNAME=Test Board\r\n" + c.config);
    dir.Write("DOOR.SYS", DoorSys({{1, "COM0:"}, {10, "Anna Smith"}, {15, "50"}, {19, "60"}, {20, "GR"}, {21, "0"}}));
    dir.Write("MIRAL.JUL", MonthFile(c.file) + (c.file == Kind::Utf8 ? wide : ""));
    TmuxConsole console(dir.path, {}, DoorBinary());
    ASSERT_TRUE(console.WaitFor("Enter date in the form MM/DD"));
    console.Type("7/4 Enter");
    ASSERT_TRUE(console.WaitFor("    In 1906 "));
    ASSERT_TRUE(console.WaitFor("quit:"));
    std::vector<std::string> rows = console.Rows();
    std::string shown;
    for (int row = 0; row < 23; ++row) shown += rows[row] + "\n";
    // What the caller's terminal shows: the caller's bytes as its glyphs.
    std::string expected;
    for (const std::string& line : kLongEntryLines) expected += Spelled(line, c.file, c.caller) + "\n";
    expected += Spelled("    In 1906 Kurt Godel", c.file, c.caller) + "\n";
    if (c.caller == Kind::Cp437) expected = Cp437AsUtf8(expected);
    EXPECT_NE(shown.find(expected), std::string::npos) << shown;
    if (c.file == Kind::Utf8) {
      std::string characters = c.caller == Kind::Utf8 ? "\xE4\xB8\xAD\xE6\x96\x87" : "??";
      EXPECT_NE(shown.find("    In 1950 " + characters + " in two cells each\n"), std::string::npos) << shown;
    }
    console.Type("Enter");
    EXPECT_EQ(console.ExitCode(milliseconds(3000)), 0);
  }
}

}  // namespace
}  // namespace vellorim::e2e
