// Whole calls in the caller's window as its client reports it: a page never scrolls a line
// away before its paging prompt, whatever the rows and however they change between pages,
// and a narrow window gets lines broken at its width with every word whole. A model of the
// caller's terminal takes the bytes and is looked at whenever a prompt waits for the caller.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "control/door_arguments.h"
#include "control/run_door.h"
#include "core/records.h"
#include "platform/host.h"
#include "support/call_harness.h"
#include "support/caller_window.h"

namespace vellorim::testing {
namespace {

const std::string kPaging = " [C]ontinue, [S]top, [N]onstop: ";
const std::string kDatePrompt = " Enter date in the form MM/DD or press [enter] to quit: ";

// A caller who answers what the screen shows: 7/4 at the first date prompt, C at every paging
// prompt, Enter at the next date prompt. Each time it answers, its window is looked at; the
// window takes the rows `resizes` gives from the answer given.
class WatchingKit : public FakeKit {
 public:
  WatchingKit(int rows, int columns) : window(rows, columns) {
    window_rows = rows;
    window_columns = columns;
    hang_up_at_end = false;
  }
  bool DataReady() override {
    if (chunks.empty() && FakeKit::DataReady()) return true;
    if (chunks.empty()) Answer();
    return FakeKit::DataReady();
  }
  CallerWindow window;
  std::vector<std::vector<std::string>> screens;  // as the caller saw them at each answer
  std::map<int, int> resizes;                     // at which answer, to how many rows

 private:
  void Answer() {
    window.Take(std::string_view(sent).substr(seen_));
    seen_ = sent.size();
    std::string_view shown = std::string_view(sent);
    if (shown.ends_with(kPaging)) {
      screens.push_back(window.Rows());
      chunks.push_back("c");
    } else if (shown.find(kDatePrompt) != std::string_view::npos && !asked_date_) {
      asked_date_ = true;
      chunks.push_back("7/4\r");
    } else if (shown.rfind(kDatePrompt) > shown.find(kDatePrompt) && !shown.ends_with("\r\n")) {
      screens.push_back(window.Rows());
      if (!quit_) chunks.push_back("\r");
      quit_ = true;
      return;
    } else {
      return;
    }
    ++answers_;
    if (auto resize = resizes.find(answers_); resize != resizes.end()) {
      window_rows = resize->second;
      window.Resize(resize->second, window_columns);
    }
  }
  size_t seen_ = 0;
  int answers_ = 0;
  bool asked_date_ = false, quit_ = false;
};

std::string Entry(int year) { return "    In " + std::to_string(year) + " Someone born in " + std::to_string(year); }

bool Seen(const std::vector<std::vector<std::string>>& screens, const std::string& line) {
  for (const std::vector<std::string>& screen : screens) {
    for (const std::string& row : screen) {
      if (row == line) return true;
    }
  }
  return false;
}

// Runs a whole call with the watching caller on the line.
int RunWith(CallHarness& call, WatchingKit& kit) {
  call.host.line = &kit;
  InstallHost(call.host);
  InstallSerialKit(kit);
  ResetCallRecords();
  return RunDoor(ParseDoorArguments({}));
}

// Every one of the 60 entries stands on the caller's screen when some prompt waits, with
// the page length the drop file gives (23: more than a 20- or 24-row window holds) and with
// none (DOOR32.SYS: the window alone decides), a window that shrinks and grows between pages
// included.
TEST(WindowCallPages, EveryLineOfTheDisplayIsOnTheScreenAtSomePrompt) {
  struct Case {
    const char* drop_file;
    int rows;
    std::map<int, int> resizes;
  } cases[] = {{"DOOR.SYS", 20, {}},
               {"DOOR.SYS", 24, {}},
               {"DOOR.SYS", 25, {}},
               {"DOOR.SYS", 30, {}},
               {"DOOR32.SYS", 20, {}},
               {"DOOR32.SYS", 24, {}},
               {"DOOR32.SYS", 25, {}},
               {"DOOR32.SYS", 30, {}},
               {"DOOR.SYS", 30, {{2, 12}, {4, 25}}},
               {"DOOR32.SYS", 24, {{2, 40}, {3, 8}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.drop_file << " " << c.rows << " rows, " << c.resizes.size() << " resizes");
    CallHarness call;
    call.WriteFile("MIRALCON.CFG", "BBSNAME=Test Board\r\n");
    call.host.environment = {{"WCPORTID", "1"}, {"WCIRQID", "4"}};
    std::string month;
    for (int year = 1901; year <= 1960; ++year) {
      month += "B0704" + std::to_string(year) + " Someone born in " + std::to_string(year) + "\r\n";
    }
    call.WriteFile("MIRAL.JUL", month);
    if (std::string(c.drop_file) == "DOOR.SYS") {
      call.WriteFile("DOOR.SYS",
                     DropFileLines({{1, "COM1:"}, {10, "Anna Smith"}, {19, "60"}, {20, "GR"}, {21, "23"}}, 52));
    } else {
      call.WriteFile("DOOR32.SYS",
                     CrLfLines({"2", "7", "38400", "Mystic 1.12", "12", "Anna Smith", "anna", "50", "60", "1", "3"}));
    }
    WatchingKit kit(c.rows, 80);
    kit.resizes = c.resizes;
    ASSERT_EQ(RunWith(call, kit), 0);
    ASSERT_GE(kit.screens.size(), 3u);
    for (int year = 1901; year <= 1960; ++year) EXPECT_TRUE(Seen(kit.screens, Entry(year))) << year;
  }
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text + " ") {
    if (c != ' ') {
      word += c;
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      word.clear();
    }
  }
  return words;
}

// The lines the caller received, escape sequences taken out.
std::vector<std::string> PlainLines(const std::string& sent) {
  std::string plain;
  for (size_t i = 0; i < sent.size(); ++i) {
    if (sent[i] != '\x1b') {
      plain += sent[i];
      continue;
    }
    while (i + 1 < sent.size() && !(sent[i + 1] >= 0x40 && sent[i + 1] <= 0x7E && sent[i + 1] != '[')) ++i;
    ++i;
  }
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = plain.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(plain.substr(start, end - start));
  }
  return lines;
}

// A window of 60 columns: the door breaks its lines at a blank before column 60, keeps the
// continuation indent, and sends no word in two pieces; a window reported narrower than 40
// columns is taken as 40, and one wider than 80 as 80.
TEST(WindowCallWidth, LinesBreakAtTheWidthOfANarrowWindowWithEveryWordWhole) {
  const std::string text =
      "The first words of a long entry that runs on and on past the end of one narrow screen "
      "line, then over a second and a third line, with words like extraordinarily and "
      "incomprehensibilities that must never be cut in two";
  struct Case {
    int columns;
    size_t longest;  // the most cells a line may take
  } cases[] = {{60, 59}, {45, 44}, {20, 39}, {132, 79}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    CallHarness call;
    call.WriteFile("MIRALCON.CFG", "BBSNAME=Test Board\r\n");
    call.host.environment = {{"WCPORTID", "1"}, {"WCIRQID", "4"}};
    call.WriteFile("MIRAL.JUL", "S07041969 " + text + "\r\n");
    call.WriteFile("DOOR.SYS",
                   DropFileLines({{1, "COM1:"}, {10, "Anna Smith"}, {19, "60"}, {20, "GR"}, {21, "0"}}, 52));
    WatchingKit kit(24, c.columns);
    ASSERT_EQ(RunWith(call, kit), 0);
    std::vector<std::string> lines = PlainLines(kit.sent);
    size_t first = 0;
    while (first < lines.size() && lines[first].find("    In 1969 ") != 0) ++first;
    ASSERT_LT(first, lines.size());
    std::vector<std::string> pieces;
    for (size_t i = first; i < lines.size() && (i == first || lines[i].starts_with("             ")); ++i) {
      pieces.push_back(lines[i]);
    }
    ASSERT_GE(pieces.size(), 2u);
    std::vector<std::string> shown;
    for (size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_LE(pieces[i].size(), c.longest) << pieces[i];
      // Broken at the last blank that fits.
      if (i + 1 < pieces.size()) {
        EXPECT_GT(pieces[i].size(), c.longest - 16) << pieces[i];
      }
      for (std::string& word : Words(pieces[i])) shown.push_back(word);
    }
    std::vector<std::string> expected = Words("In 1969 " + text);
    EXPECT_EQ(shown, expected);
  }
}

}  // namespace
}  // namespace vellorim::testing
